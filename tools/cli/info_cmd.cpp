// kiv info: the classes of the collection, or one class as its plug-in
// registered it with the host: inlets and outlets with their assist texts,
// attributes with type, label, default, range and enumerated values.
#include <cstdio>
#include <optional>
#include <string>

#include "tools/analysis/objects.h"
#include "tools/cli/commands.h"
#include "tools/failure.h"
#include "tools/output/numbers.h"
#include "tools/output/output.h"
#include "tools/package/package.h"
#include "tools/text.h"

namespace kiv::tool::cli {

namespace {

// Unlike append_atoms, puts spaces only between atoms, as the text stands after a label that
// already ends in a space.
std::string atoms_text(const std::vector<t_atom>& atoms) {
  std::string s;
  for (const t_atom& a : atoms) {
    if (!s.empty()) s += ' ';
    s += host::atom_text(a);
  }
  return s;
}

// The text in lines of at most 78 columns, each after the indent.
std::string wrapped(std::string_view text, std::string_view indent) {
  std::string s, line(indent);
  for (std::string_view word : split_tokens(text, false)) {
    // A line longer than its indent already holds a word, so the first word is placed whatever its
    // length; one too long for the width gets a line to itself and overruns it. The 1 is the
    // joining space: at 70 characters a word of 7 still fits (78), one of 8 starts a new line.
    if (line.size() > indent.size() && line.size() + 1 + word.size() > 78) {
      s += line + "\n";
      line = indent;
    }
    if (line.size() > indent.size()) line += ' ';
    line += word;
  }
  if (line.size() > indent.size()) s += line + "\n";
  return s;
}

// The object must be freshly made and untouched, because its current value is printed as the
// initial one.
std::string attribute_lines(host::Host& host, t_object* object, const host::AttributeInfo& a,
                            const registry::ClassEntry& entry) {
  std::string s = "  @" + a.name + "  (" + a.type;
  if (a.is_array) s += ", up to " + std::to_string(a.max_count) + " values";
  s += ")";
  if (const auto label = a.property("label")) s += "  \"" + *label + "\"";
  s += '\n';
  // Read from the live object, whereas the declared default below is the text of a property; both
  // are shown, so a difference between them can be seen.
  s += "      initial value: " + atoms_text(host.get_attribute(object, a.name)) + "\n";
  if (const auto def = a.property("default")) s += "      declared default: " + *def + "\n";
  // Either limit may be missing. With neither, no range line is written.
  if (a.clip_min && a.clip_max)
    s += "      range: " + output::number_text(*a.clip_min) + " to " +
         output::number_text(*a.clip_max) + " (values outside are clipped)\n";
  else if (a.clip_min)
    s += "      range: " + output::number_text(*a.clip_min) +
         " and above (lower values are clipped)\n";
  else if (a.clip_max)
    s +=
        "      range: up to " + output::number_text(*a.clip_max) + " (higher values are clipped)\n";
  if (a.custom_setter) s += "      set through the object's own setter\n";
  const auto style = a.property("style");
  if (style) s += "      style: " + *style + "\n";
  if (const auto values = a.property("enumvals")) {
    s += "      values:";
    const auto words = split_tokens(*values, false);
    for (std::size_t i = 0; i < words.size(); ++i) {
      s += ' ';
      // With the enumindex style each word is preceded by its position from 0: "off on" prints as
      // "0 off, 1 on", and under any other style as "off, on".
      if (style && *style == "enumindex") s += std::to_string(i) + " ";
      s += std::string(words[i]);
      if (i + 1 < words.size()) s += ',';
    }
    s += '\n';
  }
  if (const registry::PortText* text = registry::attribute_text(entry, a.name))
    s += wrapped(text->description, "      ");
  return s;
}

// Every class of the collection, one a line, and what did not load.
std::string class_list(const std::filesystem::path& package) {
  std::string text;
  host::Host host(package, false);
  for (const auto& problem : package::extension_problems(host))
    text += "left out: " + problem + "\n";
  for (const registry::ClassEntry& c : registry::collection()) {
    // snprintf stops at 255 characters and the terminator, so a long summary is cut short rather
    // than overrunning the buffer. The reason a class did not load is added to text afterwards and
    // is not subject to that limit.
    char line[256];
    // The std::string copies give %s the terminated strings it needs and live until the call is
    // over. A name longer than 14 characters is not cut but pushes the later columns to the right.
    std::snprintf(line, sizeof line, "%-14s %-8s %s", std::string(c.name).c_str(),
                  c.kind == registry::ClassKind::kSignal ? "signal" : "message",
                  std::string(c.summary).c_str());
    text += line;
    if (const auto problem = package::plugin_problem(host, c.name))
      text += *problem == "not built" ? "  (not built)" : "  (unloadable: " + *problem + ")";
    text += '\n';
  }
  return text;
}

// A signal object's inlets and outlets inside a container.
std::string signal_ports(host::Host& host, const registry::ClassEntry& entry,
                         host::Container& container, std::vector<std::string>& notes) {
  // Inlet texts follow the input mode, which the DSP set-up chooses from
  // the connections: shown for real/imaginary input and for amplitudes.
  t_object* reim = analysis::make_object(host, entry.name, &container, {}, notes);
  // A second object of the same class is needed because the mode belongs to the object and its
  // connections: one object could not show both sets of texts.
  t_object* amp = analysis::make_object(host, entry.name, &container, {}, notes);
  host::DspChain chain(44100.0, &container);
  const int i_reim = chain.add(reim, {true, true});
  chain.add(amp, {true, false});
  // The chain must start before assist is asked: this is the set-up that picks the input mode, and
  // the inlet texts depend on it.
  chain.start();
  const int inlets = chain.signal_inlets(i_reim);
  std::string text =
      "inlets (inside pfft~, both connected; with amplitudes on the left inlet alone):\n";
  for (int i = 0; i < inlets; ++i) {
    const std::string a = host.assist(reim, true, i);
    const std::string b = host.assist(amp, true, i);
    text += "  " + std::to_string(i) + ": " + a + "\n";
    // The amplitude text is added only where it differs, so an inlet that reads the same in both
    // modes takes one line.
    if (b != a) text += "     amplitudes: " + b + "\n";
  }
  text += "outlets:\n";
  // Signal outlets come first in the numbering: with 3 outlets of which 2 are signals, 0 and 1 are
  // marked [signal] and 2 is marked [messages].
  for (int k = 0; k < host.outlet_count(reim); ++k)
    text += "  " + std::to_string(k) + ": " + host.assist(reim, false, k) +
            (k < chain.signal_outlets(i_reim) ? "  [signal]" : "  [messages]") + "\n";
  chain.stop();
  return text;
}

// Needs neither container nor DSP chain, as a message object is not run on frames. Only inlet 0 is
// described.
std::string message_ports(host::Host& host, const registry::ClassEntry& entry,
                          std::vector<std::string>& notes) {
  t_object* object = analysis::make_object(host, entry.name, nullptr, {}, notes);
  std::string text = "inlet:\n  0: " + host.assist(object, true, 0) + "\n";
  text += "outlets:\n";
  for (int k = 0; k < host.outlet_count(object); ++k)
    text += "  " + std::to_string(k) + ": " + host.assist(object, false, k) + "\n";
  return text;
}

// The visible attributes of a fresh object, with their values.
std::string attributes_text(host::Host& host, const registry::ClassEntry& entry,
                            const host::ClassInfo& info, host::Container* container,
                            std::vector<std::string>& notes) {
  // Makes its own object rather than taking one from signal_ports, since those have been through a
  // DSP start and might no longer show the values they were made with.
  t_object* fresh = analysis::make_object(host, entry.name, container, {}, notes);
  std::string attrs;
  for (const auto& a : info.attributes) {
    // Only the exact text "1" hides an attribute; one without the property, or with another value,
    // is listed.
    if (a.property("invisible") == std::optional<std::string>("1")) continue;
    attrs += attribute_lines(host, fresh, a, entry);
  }
  // Also the answer when the class has attributes but all of them are invisible.
  if (attrs.empty()) return "attributes: none\n";
  return (entry.box_attributes ? "attributes (also as \"@name value\" in the box):\n"
                               : "attributes (set by message; the box ignores them):\n") +
         attrs;
}

// What is worth knowing of the class, and where its help and patcher are.
std::string notes_and_help(const registry::ClassEntry& entry, bool signal) {
  std::string text;
  if (!entry.notes.empty()) {
    text += "worth knowing:\n";
    for (std::string_view note : entry.notes) {
      const std::string lines = wrapped(note, "    ");
      // The four-space indent loses three characters to "  -", which leaves "  - " before the
      // first word while the following lines keep their four spaces and align with it. A note must
      // hold at least one word: wrapped returns an empty string otherwise, and substr(3) would
      // throw.
      text += "  -" + lines.substr(3);
    }
  }
  // The paths are built from the class name alone; whether the files exist is not looked up here.
  text += "help: help/" + std::string(entry.name) + ".maxhelp in the host package";
  if (signal) text += "; pfft~ patcher: patchers/" + std::string(entry.name) + ".pfft.maxpat";
  text += "\n";
  return text;
}

}  // namespace

// Works without a package or a host, which is why info_text can answer --columns before it looks
// for either.
std::string columns_text() {
  std::string text = wrapped(
      "The columns of kiv analyze's table with the default set, in its order (-x gives other "
      "objects, whose columns are named and described in the same way; the JSON table's "
      "metadata gives the words of each column written). k counts from 1; a unit left out is "
      "a pure number.",
      "");
  for (const registry::ColumnGroup& g : registry::column_reference()) {
    text += "\n";
    // A heading is the box with its place in brackets, the place alone, or nothing when both are
    // empty; the columns follow in each case.
    if (!g.box.empty())
      text += g.box + (g.where.empty() ? "" : "  (" + g.where + ")") + "\n";
    else if (!g.where.empty())
      text += g.where + "\n";
    for (const auto& c : g.columns) {
      std::string name = "  " + c.name;
      if (!c.unit.empty()) name += "  [" + c.unit + "]";
      text += name + "\n" + wrapped(c.description, "      ");
    }
  }
  return text;
}

// The order of the cases is the precedence: --columns wins over a class name, and an empty class
// name lists the collection. Only the last case, a single class, throws when its plug-in does not
// load; the list notes such a class on its line and goes on.
std::string info_text(const InfoOptions& o) {
  if (o.columns) return columns_text();
  const auto package_dir = package::find_package(o.package);
  if (o.class_name.empty()) return class_list(package_dir);

  const registry::ClassEntry& entry = analysis::class_of_box(o.class_name);
  package::require_plugin(package_dir, entry.name);
  host::Host host(package_dir, false);
  package::extension_problems(host);
  // Asked before class_info so that the user gets the reason for a failed load; the check after it
  // covers a class that has no info although no problem was reported.
  if (const auto problem = package::plugin_problem(host, entry.name))
    throw Failure(kUsage, std::string(entry.name) + " cannot be loaded: " + *problem);
  const auto info = host.class_info(entry.name);
  if (!info) throw Failure(kUsage, std::string(entry.name) + " cannot be loaded");
  const bool signal = entry.kind == registry::ClassKind::kSignal;
  std::string text = std::string(entry.name) + ": " + std::string(entry.summary) + "\n";
  text += wrapped(entry.description, "");
  text += signal ? "signal object, made to run inside pfft~ on spectral frames\n"
                 : "message object: answers every list it receives\n";

  std::vector<std::string> notes;
  // FFT size 1024 and hop 256, an overlap of 4. Ports and attribute values are therefore those of
  // an object made at these sizes. The container is declared here because signal_ports and
  // attributes_text both make objects in it.
  host::Container container(1024, 256);
  text += signal ? signal_ports(host, entry, container, notes) : message_ports(host, entry, notes);
  text += attributes_text(host, entry, *info, signal ? &container : nullptr, notes);
  text += notes_and_help(entry, signal);
  return text;
}

// The whole text is made before the output is opened, so a Failure from info_text leaves nothing
// written.
int run_info(const InfoOptions& o) {
  const std::string text = info_text(o);
  auto out = output::Output::to_stdout();
  out->write(text);
  out->commit();
  return kOk;
}

}  // namespace kiv::tool::cli
