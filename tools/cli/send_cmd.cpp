// kiv send: lists to one message object; every message it sends back is
// printed as a line.
#include <iostream>
#include <string>

#include "tools/analysis/objects.h"
#include "tools/cli/commands.h"
#include "tools/cli/stdin_lines.h"
#include "tools/failure.h"
#include "tools/output/numbers.h"
#include "tools/output/output.h"
#include "tools/package/package.h"
#include "tools/text.h"

namespace kiv::tool::cli {

namespace {

// Numbers become float atoms (integers become integer atoms when asked),
// anything else a symbol; a number too large for a double fails.
t_atom to_atom(std::string_view token, bool ints, const std::string& where) {
  // The integer reading is tried first, because an integer would also pass as a number below. With
  // ints set, 60 becomes an integer atom, 1.5 a float atom and abc a symbol; without it, 60 is a
  // float atom.
  if (ints)
    if (const auto i = output::parse_integer(token)) return host::make_long(*i);
  if (const auto v = number_of_token(token, where)) return host::make_float(*v);
  return host::make_symbol(token);
}

}  // namespace

// The host, the one object made in it and what that object has sent since the last list. The host
// is declared first and so is destroyed last.
struct SendRunner::State {
  explicit State(const std::filesystem::path& package) : host(package, false) {}
  host::Host host;
  t_object* object = nullptr;
  std::vector<host::Message> sent;
};

SendRunner::SendRunner(const SendOptions& o) {
  // The class is looked up and its kind checked before the package is searched for, so a signal
  // object is refused with a pointer to kiv frames whatever the state of the package.
  const registry::ClassEntry& entry = analysis::class_of_box(o.class_name);
  if (entry.kind != registry::ClassKind::kMessage)
    throw Failure(kUsage, std::string(entry.name) +
                              " is a signal object: run it on spectral frames with kiv frames");
  const auto package_dir = package::find_package(o.package);
  package::require_plugin(package_dir, entry.name);
  // On the heap, so its address stays the same: the sink set below keeps a reference to it.
  state_ = std::make_unique<State>(package_dir);
  State& s = *state_;
  s.host.set_strict_blocks(false);
  // Problems with extensions do not stop the run; they become notes, which run_send prints before
  // the first list.
  for (const auto& problem : package::extension_problems(s.host))
    notes_.push_back("left out: " + problem);
  s.object = analysis::make_object(s.host, analysis::box_text(o.class_name, o.box_args), nullptr,
                                   o.messages, notes_);
  // Set after the object has been made and has received o.messages, so sent gathers only what
  // comes later. Each view is turned into a Message that can be read after the call.
  s.host.set_sink(s.object,
                  [&s](t_object*, const host::MessageView& m) { s.sent.emplace_back(m); });
}

SendRunner::~SendRunner() {
  if (!state_) return;
  // The sink goes first, so that nothing the object might send while being destroyed is written
  // into the state.
  state_->host.set_sink(state_->object, nullptr);
  state_->host.destroy(state_->object);
}

bool SendRunner::send(std::span<const t_atom> atoms) {
  // Cleared before each list, so that messages() and take_console() afterwards speak of this list
  // alone. Read them before the next call.
  state_->sent.clear();
  state_->host.clear_console();
  return state_->host.send(state_->object, "list", atoms);
}

const std::vector<host::Message>& SendRunner::messages() const { return state_->sent; }

std::vector<host::ConsoleLine> SendRunner::take_console() { return state_->host.take_console(); }

int run_send(const SendOptions& o) {
  SendRunner runner(o);
  for (const auto& note : runner.notes()) say("note: " + note);
  auto out = output::Output::to_stdout();

  std::string line;
  // Handles one list from tokens to printed lines. All tokens are converted before anything is
  // sent, so a number too large fails without the object seeing part of the list. A printed line
  // is the outlet, the selector and the atoms, as in 0 list 1 2.
  const auto send_list = [&](const std::vector<std::string_view>& tokens,
                             const std::string& where) {
    std::vector<t_atom> atoms;
    atoms.reserve(tokens.size());
    for (std::string_view t : tokens) atoms.push_back(to_atom(t, o.ints, where));
    const bool delivered = runner.send(atoms);
    for (const auto& m : runner.messages()) {
      line = std::to_string(m.outlet) + " " + m.selector;
      for (const t_atom& a : m.atoms) line += " " + host::atom_text(a);
      line += '\n';
      out->write(line);
    }
    for (const auto& l : runner.take_console())
      std::fprintf(stderr, "%s\n", escape_controls(host::console_text(l)).c_str());
    // Tested last, so that the messages and console lines of the failed list are already written;
    // they may tell the reason.
    if (!delivered) throw Failure(kBadData, where + "the list was not delivered");
  };

  // Atoms from the command line make exactly one list, and errors carry no line prefix. Otherwise
  // each line of stdin is a list for the same object, which keeps its state between them.
  if (o.atoms) {
    std::vector<std::string_view> tokens(o.atoms->begin(), o.atoms->end());
    send_list(tokens, "");
  } else {
    std::string text;
    std::int64_t line_number = 0;
    StdinLines input;
    while (input.next(text)) {
      ++line_number;
      // Each list is sent and printed before the next line is read, so the tokens are done with
      // when next() overwrites text.
      send_list(split_tokens(text, true), "line " + std::to_string(line_number) + ": ");
    }
  }
  // Reached only when every list went through; a Failure on the way leaves the function without
  // it.
  out->commit();
  return kOk;
}

}  // namespace kiv::tool::cli
