// kiv send: lists to one message object; every message it sends back is
// printed as a line.
#include <iostream>
#include <string>

#include "commands.h"
#include "failure.h"
#include "numbers.h"
#include "objects.h"
#include "output.h"
#include "package.h"

namespace kiv::tool {

namespace {

// Numbers become float atoms (integers become integer atoms when asked),
// anything else a symbol.
t_atom to_atom(std::string_view token, bool ints) {
  // With ints set, "3" becomes an integer atom, while "3.5" is no integer and falls through to the
  // float below; without it "3" becomes a float too.
  if (ints)
    if (const auto i = parse_integer(token)) return host::make_long(*i);
  if (const auto v = parse_number(token)) return host::make_float(*v);
  return host::make_symbol(token);
}

}  // namespace

int run_send(const SendOptions& o) {
  const ClassEntry& entry = class_of_box(o.class_name);
  if (entry.kind != ClassKind::kMessage)
    throw Failure(kUsage, std::string(entry.name) +
                              " is a signal object: run it on spectral frames with kiv frames");
  const auto package = find_package(o.package);
  require_plugin(package, entry.name);

  host::Host host(package);
  host.set_echo(false);
  std::vector<std::string> notes;
  auto out = Output::to_stdout();
  std::vector<host::Message> sent;
  t_object* object =
      make_object(host, box_text(o.class_name, o.box_args), nullptr, o.messages, notes);
  for (const auto& note : notes) std::fprintf(stderr, "kiv: note: %s\n", note.c_str());
  // The sink is set after make_object returns, so whatever the object sends while being made is
  // not gathered. It holds sent by reference, and send_list reads that vector after each send.
  host.set_sink(object, [&sent](t_object*, const host::Message& m) { sent.push_back(m); });

  std::string line;
  const auto send_list = [&](const std::vector<std::string_view>& tokens,
                             const std::string& where) {
    std::vector<t_atom> atoms;
    atoms.reserve(tokens.size());
    for (std::string_view t : tokens) atoms.push_back(to_atom(t, o.ints));
    // Emptied before each list, so that the lines written below answer this list alone and not an
    // earlier one as well.
    sent.clear();
    host.clear_console();
    const bool delivered = host.send(object, "list", atoms);
    for (const auto& m : sent) {
      line = std::to_string(m.outlet) + " " + m.selector;
      for (const t_atom& a : m.atoms) line += " " + host::atom_text(a);
      line += '\n';
      out->write(line);
    }
    for (const auto& l : host.console())
      std::fprintf(stderr, "%s\n", host::console_text(l).c_str());
    // Thrown only after the answers and the console lines are out, so that what the host said
    // about the list is still shown. The exception ends the run: later lines of input are not
    // read.
    if (!delivered) throw Failure(kBadData, where + "the list was not delivered");
  };

  if (o.atoms) {
    std::vector<std::string_view> tokens(o.atoms->begin(), o.atoms->end());
    send_list(tokens, "");
  } else {
    std::string text;
    std::int64_t line_number = 0;
    // A blank line is not skipped: it is counted and passed to send_list like the others.
    while (std::getline(std::cin, text)) {
      ++line_number;
      send_list(split_tokens(text, true), "line " + std::to_string(line_number) + ": ");
    }
    // getline ends the loop both at the end of the input and on a read error; bad() tells the two
    // apart.
    if (std::cin.bad()) throw Failure(kIoError, "reading standard input failed");
  }
  // Reached only when every list was delivered, since a Failure leaves the function before it.
  out->commit();
  return kOk;
}

}  // namespace kiv::tool
