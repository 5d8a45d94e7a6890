// kiv_package_docs: writes the files of the host package that describe the
// classes, from the one table of their descriptions (registry/classes.cpp) and from
// what the plug-ins register with the stand-in host (inlets, outlets,
// attribute types, labels, defaults, ranges):
//   help/kiv.NAME.maxhelp               a help patcher per class
//   patchers/kiv.NAME.pfft.maxpat       a pfft~ patcher per signal class
//   docs/refpages/kiv/kiv.NAME.maxref.xml
//   examples/kiv.analysis-chain.maxpat  kiv analyze's default chain as a patch
//   docs/package-readme.md              the README of the host package
//   README.md                           the tables of classes between markers
//   pd/patches/kiv.NAME~.pfft.pd        a Pd abstraction per signal class
//   pd/patches/kiv.NAME-help.pd         a Pd help patch per class
//
//   kiv_package_docs SOURCE_ROOT          writes the files
//   kiv_package_docs --check SOURCE_ROOT  fails when a committed file differs
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "host.h"
#include "registry/classes.h"
#include "tools/failure.h"
#include "tools/output/numbers.h"
#include "tools/package/package.h"
#include "tools/package/patcher_check.h"
#include "tools/text.h"

#ifndef KIV_VERSION
// Stands in when the build gives no version. It must be a string literal, as package_readme()
// joins it to the literals around it. The value ends up in docs/package-readme.md, so a build with
// another version makes --check report that file as different.
#define KIV_VERSION "0.0.0"
#endif

namespace kiv::tool::package {

// The registry's rows and what they say, by their own names.
using registry::AnalysisFacts;
using registry::attribute_text;
using registry::ClassEntry;
using registry::ClassKind;
using registry::ClassOutput;
using registry::collection;
using registry::ColumnCount;
using registry::Feed;
using registry::find_class;
using registry::PortText;

namespace {

using nlohmann::json;

// ---------------------------------------------------------------------------
// What the plug-ins register.

struct AttributeFacts {
  // declared_default is what the class declares and may be empty; initial is what a newly made
  // object reports. They are kept apart because they can differ, and attribute_facts_line() then
  // prints both.
  std::string name, type, label, style, declared_default, initial;
  bool is_array = false;
  int max_count = 1;
  std::vector<std::string> enumvals;
  // Either bound may be missing on its own; range_text() words each of the four cases.
  std::optional<double> clip_min, clip_max;
  // Points at the registry's words for the attribute. read_facts() throws when there are none, so
  // the pages made from its result use the pointer without a test.
  const PortText* text = nullptr;
};

// All that the page writers know of a class: the registry's row joined with what the live object
// reported. One is made per class before any page is written, since the pages of one class may
// need the facts of another.
struct ClassFacts {
  const ClassEntry* entry = nullptr;
  BoxCounts counts;  // inside a pfft~ for a signal class
  std::vector<std::string> inlet_assist, outlet_assist;
  std::vector<AttributeFacts> attributes;
};

// Joins the atoms with single spaces and none at the ends. list_length() counts those spaces to
// get a number of bands, so the separator must stay exactly one space. Floats go through
// number_text(), which range_text() uses too, so values and ranges are written alike.
std::string atoms_text(const std::vector<t_atom>& atoms) {
  std::string s;
  for (const t_atom& a : atoms) {
    if (!s.empty()) s += ' ';
    if (a.a_type == A_FLOAT)
      s += output::number_text(a.a_w.w_float);
    else
      s += host::atom_text(a);
  }
  return s;
}

// Makes one object of the class, asks it for its inlets, outlets, assist texts and attributes, and
// checks the answers against the registry's row. A disagreement throws, so no page is written from
// words that do not fit the plug-in. A signal object is made inside a container, because its
// inlets can differ outside one.
ClassFacts read_facts(host::Host& host, const ClassEntry& entry) {
  ClassFacts f;
  f.entry = &entry;
  const bool signal = entry.kind == ClassKind::kSignal;
  host::Container container(1024, 256);
  t_object* x = host.create(entry.name, signal ? &container : nullptr);
  if (!x) throw Failure(kUsage, std::string(entry.name) + " cannot be created");
  f.counts = {host.inlet_count(x), host.outlet_count(x), {}};
  // Later loops go by the object's count in some places and by the registry's texts in others, and
  // index one with the other. Equal sizes here are what keep those indexes in range.
  if (entry.inlets.size() != static_cast<std::size_t>(f.counts.inlets) ||
      entry.outlets.size() != static_cast<std::size_t>(f.counts.outlets))
    throw Failure(kUsage, std::string(entry.name) + ": the registry's row has words for " +
                              std::to_string(entry.inlets.size()) + " inlets and " +
                              std::to_string(entry.outlets.size()) + " outlets; the object has " +
                              std::to_string(f.counts.inlets) + " and " +
                              std::to_string(f.counts.outlets));
  for (int k = 0; k < f.counts.outlets; ++k)
    f.counts.outlet_types.push_back(host.outlet_is_signal(x, k) ? "signal" : "");
  // The assist texts as the host shows them once audio runs, both inlets
  // connected.
  if (signal) {
    // The texts are asked for between start() and stop(), with every inlet marked as connected, so
    // that they are those of a running object. The sample rate only has to be a plausible one, as
    // no sound is processed here.
    host::DspChain chain(44100.0, &container);
    chain.add(x, std::vector<bool>(static_cast<std::size_t>(f.counts.inlets), true));
    chain.start();
    for (int i = 0; i < f.counts.inlets; ++i) f.inlet_assist.push_back(host.assist(x, true, i));
    for (int k = 0; k < f.counts.outlets; ++k) f.outlet_assist.push_back(host.assist(x, false, k));
    chain.stop();
  } else {
    // Only the first inlet is asked. If a row has more inlets, details_tab() finds no assist text
    // for them and leaves that part out.
    f.inlet_assist.push_back(host.assist(x, true, 0));
    for (int k = 0; k < f.counts.outlets; ++k) f.outlet_assist.push_back(host.assist(x, false, k));
  }
  const auto info = host.class_info(entry.name);
  for (const auto& a : info->attributes) {
    // Hidden attributes get no page, no attrui and no registry text. They are skipped before the
    // words are looked up, and so do not enter the count compared below.
    if (a.property("invisible") == std::optional<std::string>("1")) continue;
    AttributeFacts af;
    af.name = a.name;
    af.type = a.type;
    af.is_array = a.is_array;
    af.max_count = a.max_count;
    af.label = a.property("label").value_or("");
    af.style = a.property("style").value_or("");
    af.declared_default = a.property("default").value_or("");
    af.initial = atoms_text(host.get_attribute(x, a.name));
    const std::string enumvals = a.property("enumvals").value_or("");
    // The position of a word in this list is the number that selects it, so the order must be
    // kept: the pages print the index beside the word.
    for (auto w : split_tokens(enumvals, false)) af.enumvals.emplace_back(w);
    af.clip_min = a.clip_min;
    af.clip_max = a.clip_max;
    af.text = attribute_text(entry, a.name);
    if (!af.text)
      throw Failure(kUsage, std::string(entry.name) + ": no words for the attribute " + a.name +
                                " in the table of classes");
    f.attributes.push_back(std::move(af));
  }
  host.destroy(x);
  // The loop has already shown that each visible attribute has words. Comparing the counts catches
  // the opposite case, a registry text for an attribute that the plug-in does not have.
  if (f.attributes.size() != entry.attributes.size())
    throw Failure(kUsage, std::string(entry.name) + ": the table of classes describes " +
                              std::to_string(entry.attributes.size()) +
                              " attributes, the plug-in has " +
                              std::to_string(f.attributes.size()));
  return f;
}

// With bounds 0 and 1 this gives "0 to 1", with only a lower bound 0 "0 and above", with only an
// upper bound 1 "up to 1", and without bounds an empty text, which attribute_facts_line() takes as
// the sign to say nothing of a range.
std::string range_text(const AttributeFacts& a) {
  const auto n = [](double v) { return output::number_text(v); };
  if (a.clip_min && a.clip_max) return n(*a.clip_min) + " to " + n(*a.clip_max);
  if (a.clip_min) return n(*a.clip_min) + " and above";
  if (a.clip_max) return "up to " + n(*a.clip_max);
  return "";
}

// Any type other than float64 is called int. An array of at most 8 floats reads "float, up to 8
// values".
std::string type_text(const AttributeFacts& a) {
  std::string t = a.type == "float64" ? "float" : "int";
  if (a.is_array) t += ", up to " + std::to_string(a.max_count) + " values";
  return t;
}

// The attribute in one line for comments and pages: type, initial value,
// range, values.
std::string attribute_facts_line(const AttributeFacts& a) {
  std::string s = "(" + type_text(a) + ") initial value " + a.initial;
  // The texts are compared first and then the numbers they parse to, so that a declared "0."
  // beside an initial "0" is not reported as a different default.
  if (!a.declared_default.empty() && a.declared_default != a.initial &&
      output::parse_number(a.declared_default) != output::parse_number(a.initial))
    s += ", declared default " + a.declared_default;
  if (const auto r = range_text(a); !r.empty()) s += ", range " + r;
  if (a.style == "onoff") s += ", 0 off / 1 on";
  if (!a.enumvals.empty()) {
    s += ", values";
    // Words "off low high" come out as "values 0 off, 1 low, 2 high": the number is what a message
    // has to send.
    for (std::size_t i = 0; i < a.enumvals.size(); ++i)
      s += (i ? ", " : " ") + std::to_string(i) + " " + a.enumvals[i];
  }
  return s + ".";
}

// ---------------------------------------------------------------------------
// Pd patches: boxes numbered in the order they are made, texts escaped as
// Pd's files write them.

class PdPatch {
 public:
  // Each of these three adds one line and returns the number of the new box, which is what
  // connect() takes. The numbers are positions in the file, so boxes can be added in any order but
  // not reordered afterwards.
  int object(const std::string& text, double x, double y) { return box("obj", text, x, y); }
  int message(const std::string& text, double x, double y) { return box("msg", text, x, y); }
  int number(double x, double y) { return box("floatatom", "10 0 0 0 - - - 0", x, y); }
  void comment(const std::string& text, double x, double y, int width_chars = 0) {
    // The optional ", f 48" sets the width in characters. It is added after the text has been
    // escaped, because its comma has to reach Pd as a real separator.
    lines_ += "#X text " + at(x, y) + " " + escaped(text) +
              (width_chars > 0 ? ", f " + std::to_string(width_chars) : "") + ";\n";
    // Pd counts comments among the boxes of a canvas. Without this step every box made after a
    // comment would have a number one too low, and its cords would join the wrong boxes.
    ++count_;
  }
  void connect(int from, int outlet, int to, int inlet) {
    connects_ += "#X connect " + std::to_string(from) + " " + std::to_string(outlet) + " " +
                 std::to_string(to) + " " + std::to_string(inlet) + ";\n";
  }
  // The cords are kept apart from the boxes and written last, since a cord names both its ends by
  // number and those boxes must already have been read.
  std::string file(int width, int height) const {
    return "#N canvas 0 50 " + std::to_string(width) + " " + std::to_string(height) + " 12;\n" +
           lines_ + connects_;
  }
  // A message box's or comment's text: ";" and "," are Pd's separators and
  // "$" its argument sign, each written with a backslash.
  static std::string escaped(const std::string& text) {
    // For example "a;b" becomes "a \;b". The blank before the backslash makes the separator an
    // atom of its own instead of the tail of the word before it; a "$" gets the backslash only, as
    // it belongs to the word that follows.
    std::string out;
    for (char c : text) {
      if (c == ';' || c == ',') out += " \\";
      if (c == '$') out += '\\';
      out += c;
    }
    return out;
  }

 private:
  static std::string at(double x, double y) {
    // Positions are cut to whole numbers, not rounded: 20.9 is written as 20.
    return std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y));
  }
  int box(const char* kind, const std::string& text, double x, double y) {
    lines_ += std::string("#X ") + kind + " " + at(x, y) + (text.empty() ? "" : " ") + text + ";\n";
    // Returns the count before adding one, so the first box of a patch is number 0.
    return count_++;
  }
  std::string lines_, connects_;
  int count_ = 0;
};

// The name without the .pd ending. run() names the file with it and pd_help() types it into a box,
// so the two must come from here to match.
std::string pd_abstraction_name(const ClassEntry& e) { return std::string(e.name) + ".pfft"; }

// pd/patches/kiv.NAME~.pfft.pd: what the Max package's pfft~ patcher does,
// in Pd's terms: [block~ N K] from its two arguments, a Hann window as fftin~
// applies one (0.5 - 0.5 cos(2 pi j / N)), [rfft~] into both signal inlets,
// the attribute messages of its right inlet to the object, the object's
// outlets out of the abstraction. The arguments are read at load through
// [pdcontrol] rather than written as $1 and $2 into the boxes, which Pd
// would find missing (and complain) when it loads the file as a class.
std::string pd_abstraction(const ClassFacts& f) {
  const ClassEntry& e = *f.entry;
  const bool list = e.output == ClassOutput::kList;
  PdPatch p;
  const int in = p.object("inlet~", 20, 20);
  const int messages = p.object("inlet", 260, 20);
  const int times = p.object("*~", 20, 110);
  const int window = p.object("tabreceive~ $0-window", 60, 70);
  const int fft = p.object("rfft~", 20, 150);
  const int obj = p.object(std::string(e.name), 20, 200);
  std::vector<int> outs;
  // The object's outlets are made from left to right in outlet order. Pd orders the outlets of an
  // abstraction by their horizontal position, so the growing x is what keeps outlet k of the
  // object at outlet k of the abstraction.
  for (int k = 0; k < f.counts.outlets; ++k)
    outs.push_back(p.object(list ? "outlet" : "outlet~", 20 + 110.0 * k, 260));
  const int block = p.object("block~", 400, 380);
  p.object("array define $0-window", 560, 380);
  const int load = p.object("loadbang", 400, 20);
  const int ask = p.message("args", 400, 50);
  const int control = p.object("pdcontrol", 400, 80);
  const int split = p.object("list split 2", 400, 110);
  const int sizes = p.object("t a a", 400, 140);
  const int set = p.object("list prepend set", 480, 170);
  const int up = p.object("list append 1", 480, 200);
  const int trim = p.object("list trim", 480, 230);
  const int unpack = p.object("unpack f f", 400, 170);
  const int fan = p.object("t f f f", 400, 200);
  const int resize = p.object("array size $0-window", 620, 230);
  const int loop = p.object("t f b", 400, 230);
  const int zero = p.message("0", 470, 260);
  const int until = p.object("until", 400, 260);
  const int index = p.object("f", 400, 290);
  const int next = p.object("+ 1", 450, 290);
  const int both = p.object("t f f", 400, 320);
  // For a frame of 1024 points the value is 0 at index 0 and 1 at index 512. $f1 is the index, in
  // the hot inlet, and $f2 the frame size, which is set before the loop runs.
  const int hann = p.object("expr 0.5 - 0.5 * cos(6.283185307179586 * $f1 / $f2)", 400, 350);
  const int write = p.object("tabwrite $0-window", 400, 410);
  p.comment(
      std::string(e.name) + " on spectral frames: [" + pd_abstraction_name(e) +
          " FFT-SIZE OVERLAP], as pfft~ loads the Max patcher. The object gets the real "
          "and imaginary parts of each Hann-windowed frame; messages to the right inlet "
          "set its attributes" +
          (list ? "; its lists leave through the outlets." : "; its signals leave as they are."),
      20, 320, 48);
  p.connect(in, 0, times, 0);
  p.connect(window, 0, times, 1);
  p.connect(times, 0, fft, 0);
  p.connect(fft, 0, obj, 0);
  p.connect(fft, 1, obj, 1);
  p.connect(messages, 0, obj, 0);
  for (int k = 0; k < f.counts.outlets; ++k) p.connect(obj, k, outs[static_cast<size_t>(k)], 0);
  // From here on the set-up at load time: the loadbang asks pdcontrol for the arguments, and "list
  // split 2" passes on the first two, the frame size and the overlap.
  p.connect(load, 0, ask, 0);
  p.connect(ask, 0, control, 0);
  p.connect(control, 0, split, 0);
  p.connect(split, 0, sizes, 0);
  // A trigger fires from right to left, so outlet 1 sets the block size before outlet 0 starts on
  // the window. With arguments 1024 4 the list grows to "set 1024 4 1", and "list trim" takes off
  // the leading "list", so that block~ receives it as a set message.
  p.connect(sizes, 1, set, 0);
  p.connect(set, 0, up, 0);
  p.connect(up, 0, trim, 0);
  p.connect(trim, 0, block, 0);
  p.connect(sizes, 0, unpack, 0);
  // Only the frame size is used from here on; the overlap matters to block~ alone and stays
  // unconnected.
  p.connect(unpack, 0, fan, 0);
  // The three outlets of the fan fire from the right: the array gets its new size first, then the
  // expression learns the frame size, and only then does the loop start. A loop run earlier would
  // write to an array of the wrong length with the wrong divisor.
  p.connect(fan, 2, resize, 0);
  p.connect(fan, 1, hann, 1);
  p.connect(fan, 0, loop, 0);
  // The bang of the right outlet puts 0 into the counter before the left outlet gives "until" its
  // number of rounds, so the window starts from index 0 each time the arguments arrive.
  p.connect(loop, 1, zero, 0);
  p.connect(zero, 0, index, 1);
  p.connect(loop, 0, until, 0);
  p.connect(until, 0, index, 0);
  // The counter feeds its own cold inlet through "+ 1": each bang sends out the present index and
  // stores the next one. For 1024 rounds the indexes run from 0 to 1023.
  p.connect(index, 0, next, 0);
  p.connect(next, 0, index, 1);
  p.connect(index, 0, both, 0);
  // The index has to reach the cold inlet of tabwrite before the value computed from it arrives at
  // the hot one, hence the right outlet of the trigger here and the left one for the expression.
  p.connect(both, 1, write, 1);
  p.connect(both, 0, hann, 0);
  p.connect(hann, 0, write, 0);
  return p.file(800, 460);
}

// Shows what an outlet gives: a number box for a signal (its value 10 times
// a second) or a number, a message box holding a list.
void pd_show(PdPatch& p, int from, int outlet, bool signal, double x, double y, int metro) {
  // snapshot~ gives a value only when it is banged, so this branch needs the number of a metro
  // box. The other branch does not use metro, which lets pd_help() pass -1 for message classes.
  if (signal) {
    const int snap = p.object("snapshot~", x, y);
    const int number = p.number(x, y + 30);
    p.connect(from, outlet, snap, 0);
    p.connect(metro, 0, snap, 0);
    p.connect(snap, 0, number, 0);
    return;
  }
  // Whatever is not a signal takes this way, single numbers included. "set" in front makes the
  // message box show the values without sending them, and "list trim" takes off the "list"
  // selector that would otherwise hide the "set".
  const int set = p.object("list prepend set", x, y);
  const int trim = p.object("list trim", x, y + 30);
  const int show = p.message("", x, y + 60);
  p.connect(from, outlet, set, 0);
  p.connect(set, 0, trim, 0);
  p.connect(trim, 0, show, 0);
}

// pd/patches/kiv.NAME-help.pd: the object on a test sound through its
// abstraction (signal classes) or on example lists (message classes), a
// message per attribute with its starting value, and the inlets', outlets'
// and attributes' texts, which Pd shows nowhere else.
std::string pd_help(const ClassFacts& f) {
  const ClassEntry& e = *f.entry;
  const bool signal = e.kind == ClassKind::kSignal;
  PdPatch p;
  double y = 10;
  p.comment(std::string(e.name) + ": " + std::string(e.summary), 20, y, 80);
  y += 40;
  p.comment(std::string(e.description), 20, y, 80);
  // Room for the wrapped description at 20 points a line and 80 characters a line. A text of 240
  // characters moves y on by 20 * (1 + 3) + 10 = 90.
  y += 20.0 * (1.0 + static_cast<double>(e.description.size()) / 80.0) + 10;
  int target = -1;
  int obj = -1;
  int metro = -1;  // what reads the signal outlets ten times a second
  if (signal) {
    const int load = p.object("loadbang", 20, y);
    // Every 100 ms, started by the loadbang, so the number boxes follow the sound without a click.
    metro = p.object("metro 100", 20, y + 30);
    p.connect(load, 0, metro, 0);
    y += 70;
    p.message("; pd dsp 1", 20, y);
    p.message("; pd dsp 0", 120, y);
    const int osc = p.object("osc~ 220", 20, y + 40);
    const int harmonic = p.object("osc~ 660", 110, y + 40);
    const int noise = p.object("noise~", 200, y + 40);
    const int level = p.object("*~ 0.05", 200, y + 70);
    const int sum = p.object("+~", 20, y + 100);
    const int sum2 = p.object("+~", 20, y + 130);
    p.connect(osc, 0, sum, 0);
    p.connect(harmonic, 0, sum, 1);
    p.connect(noise, 0, level, 0);
    p.connect(sum, 0, sum2, 0);
    p.connect(level, 0, sum2, 1);
    p.comment("a test sound: two partials and a little noise", 290, y + 100, 30);
    y += 180;
    obj = p.object(pd_abstraction_name(e) + " 1024 4", 20, y);
    p.connect(sum2, 0, obj, 0);
    target = obj;
    p.comment("[" + pd_abstraction_name(e) +
                  " FFT-SIZE OVERLAP] reblocks, windows and transforms the sound and hands the "
                  "object the real and imaginary parts of each frame; attribute messages go to "
                  "its right inlet.",
              300, y, 45);
  } else {
    double x = 20;
    std::vector<int> examples;
    for (std::string_view m : e.examples) {
      examples.push_back(p.message(std::string(m), x, y));
      // Leaves about ten points a character plus a gap, so that a message of 12 characters puts
      // the next one 150 points to the right.
      x += 10.0 * static_cast<double>(m.size()) + 30;
    }
    y += 50;
    obj = p.object(std::string(e.name), 20, y);
    for (int m : examples) p.connect(m, 0, obj, 0);
    target = obj;
  }
  y += 50;
  for (int k = 0; k < f.counts.outlets; ++k) {
    const double x = 20 + 200.0 * k;
    // The kind of the class alone is not enough: a signal class that gives lists has message
    // outlets, and snapshot~ could not read those.
    const bool outlet_signal = signal && e.output != ClassOutput::kList;
    pd_show(p, obj, k, outlet_signal, x, y, metro);
    if (static_cast<size_t>(k) < e.outlets.size())
      p.comment("outlet " + std::to_string(k) + ": " + std::string(e.outlets[k].digest), x, y + 90,
                25);
  }
  y += 150;
  // The abstraction takes sound on its left inlet and messages on its right one, while a message
  // object gets lists and attribute messages on the same inlet.
  const int attribute_inlet = signal ? 1 : 0;
  for (const AttributeFacts& a : f.attributes) {
    // The message carries the starting value, so clicking it puts the attribute back as it was
    // when the object was made.
    const int m = p.message(a.name + " " + a.initial, 20, y);
    p.connect(m, 0, target, attribute_inlet);
    p.comment(a.name + ": " + (a.label.empty() ? std::string() : a.label + ". ") +
                  attribute_facts_line(a) + (a.text ? " " + std::string(a.text->digest) : ""),
              200, y, 60);
    y += 50;
  }
  for (size_t i = 0; i < e.inlets.size(); ++i) {
    p.comment("inlet " + std::to_string(i) + ": " + std::string(e.inlets[i].digest) + ". " +
                  std::string(e.inlets[i].description),
              20, y, 80);
    y += 60;
  }
  if (!f.attributes.empty()) {
    p.comment(e.box_attributes ? "Attributes can also be given as creation arguments: [" +
                                     std::string(e.name) + " @name value ...]."
                               : "This object takes no attribute settings among its creation "
                                 "arguments, as in Max: set them by message.",
              20, y, 80);
    y += 40;
  }
  return p.file(900, static_cast<int>(y) + 40);
}

// ---------------------------------------------------------------------------
// Patchers.

double text_width(const std::string& text) {
  // Arial 12 averages about 6.5 points a character; boxes have margins.
  std::size_t chars = 0;
  // Skips the continuation bytes of UTF-8, so that an accented letter counts as one character.
  // "kiv.fund" has 8 characters and gets 8 * 6.5 + 14 = 66 points; a short text such as "0." would
  // get 27 and is raised to 30.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++chars;
  return std::max(30.0, std::round(static_cast<double>(chars) * 6.5 + 14.0));
}

// Collects the boxes and cords of one patcher as JSON. The methods that make boxes go through
// box(), which numbers them; callers keep the returned id for cord(), and patcher() wraps the
// whole at the end. Inlet and outlet counts are looked up and not typed by hand, so that a box's
// declared ports follow the plug-in or the table of host boxes.
class Patch {
 public:
  // Keeps a reference to the map and no copy, so the map must outlive the patch.
  explicit Patch(const std::map<std::string, ClassFacts>& facts) : facts_(facts) {}

  std::string box(const std::string& maxclass, const std::string& text, double x, double y,
                  double w, double h, const BoxCounts& counts, json extra = json::object()) {
    const std::string id = "obj-" + std::to_string(next_++);
    // The caller's keys go in first and the fixed ones after them, so extra can add keys such as
    // "attr" or "patcher" but cannot replace the id, the counts or the position.
    json b = std::move(extra);
    b["id"] = id;
    b["maxclass"] = maxclass;
    b["numinlets"] = counts.inlets;
    b["numoutlets"] = counts.outlets;
    if (counts.outlets > 0) b["outlettype"] = counts.outlet_types;
    b["patching_rect"] = {x, y, w, h};
    if (!text.empty()) b["text"] = text;
    // The nested braces make an object with the one key "box", the form in which each entry of the
    // "boxes" array is written.
    boxes_.push_back({{"box", b}});
    return id;
  }

  // A box typed as text. The first word is looked up among the collection's classes, whose counts
  // come from the live object, and then in the table of host boxes. A name in neither throws, so
  // that a misspelt object stops the tool instead of reaching a patch. A signal class gets the
  // counts it has inside a pfft~.
  std::string object(const std::string& text, double x, double y, double w = 0) {
    const std::string cls = text.substr(0, text.find(' '));
    BoxCounts counts;
    if (const auto it = facts_.find(cls); it != facts_.end()) {
      counts = it->second.counts;
    } else if (const auto c = host_box_counts("newobj", text)) {
      counts = *c;
    } else {
      throw Failure(kUsage, "the patchers use \"" + text + "\", which the check does not know");
    }
    return box("newobj", text, x, y, w > 0 ? w : text_width(text), 22.0, counts);
  }

  // For boxes that are known by their maxclass and have no text. The class has to be one that
  // host_box_counts() knows, since the result is used without a test.
  std::string ui(const std::string& maxclass, double x, double y, double w, double h,
                 json extra = json::object()) {
    return box(maxclass, "", x, y, w, h, *host_box_counts(maxclass, ""), std::move(extra));
  }

  std::string message(const std::string& text, double x, double y, double w = 0) {
    return box("message", text, x, y, w > 0 ? w : text_width(text), 22.0,
               *host_box_counts("message", ""));
  }

  // A comment; returns its height, so that the next box can go below it.
  double comment(const std::string& text, double x, double y, double w, double size = 12.0,
                 bool bold = false) {
    // An average character is taken as 0.55 of the font size. A box 680 wide at size 12 holds
    // floor(670 / 6.6) = 101 characters a line, so 250 characters need 3 lines and a height of
    // ceil(3 * 12 * 1.55 + 6) = 62.
    const double per_line = std::floor((w - 10.0) / (size * 0.55));
    std::size_t lines = 0;
    std::istringstream paragraphs(text);
    // Each line of the text wraps on its own, and an empty one still takes a line, hence the
    // minimum of 1. Bytes are counted here, so text with many multi-byte characters gets a
    // somewhat taller box than it needs.
    for (std::string p; std::getline(paragraphs, p);)
      lines += std::max<std::size_t>(
          1, static_cast<std::size_t>(std::ceil(static_cast<double>(p.size()) / per_line)));
    const double h = std::ceil(static_cast<double>(lines) * size * 1.55 + 6.0);
    json extra = json::object();
    extra["linecount"] = lines;
    // Size and face are written only when they differ from the defaults that patcher() sets.
    if (size != 12.0) extra["fontsize"] = size;
    if (bold) extra["fontface"] = 1;
    box("comment", text, x, y, w, h, *host_box_counts("comment", ""), extra);
    return h;
  }

  // The box names the attribute but not the object: the cord that the caller draws from it decides
  // which object it sets.
  std::string attrui(const std::string& attr, double x, double y, double w = 200) {
    json extra = json::object();
    extra["attr"] = attr;
    extra["parameter_enable"] = 0;
    return box("attrui", "", x, y, w, 22.0, *host_box_counts("attrui", ""), extra);
  }

  // The inner patcher is stored whole inside the box. Its own ids start again at obj-1, which does
  // no harm because cords refer only to boxes of the same patcher.
  std::string subpatcher(const std::string& name, const json& inner, double x, double y,
                         const BoxCounts& counts) {
    json extra = json::object();
    extra["patcher"] = inner;
    return box("newobj", "p " + name, x, y, text_width("p " + name), 22.0, counts, extra);
  }

  // The counts are passed in, because the ports of a pfft~ depend on the patcher it loads and
  // cannot be told from its name; pfft_counts() works them out.
  std::string pfft(const std::string& patcher, int fft, int overlap, const BoxCounts& counts,
                   double x, double y) {
    const std::string text =
        "pfft~ " + patcher + " " + std::to_string(fft) + " " + std::to_string(overlap);
    return box("newobj", text, x, y, text_width(text), 22.0, counts);
  }

  void cord(const std::string& from, int outlet, const std::string& to, int inlet) {
    // Each end is an array of a box id and a port counted from 0, such as ["obj-3", 0]. Nothing
    // here checks that the port exists.
    lines_.push_back({{"patchline", {{"source", {from, outlet}}, {"destination", {to, inlet}}}}});
  }

  json patcher(double w, double h, json extra = json::object()) const {
    // The caller's keys go in first, as in box(), so the settings below win over them. The method
    // changes nothing in the patch and can be called once the last box and cord are in.
    json p = std::move(extra);
    p["fileversion"] = 1;
    p["appversion"] = {
        {"major", 8}, {"minor", 2}, {"revision", 0}, {"architecture", "x64"}, {"modernui", 1}};
    p["classnamespace"] = "box";
    p["rect"] = {100.0, 100.0, w, h};
    p["bglocked"] = 0;
    p["openinpresentation"] = 0;
    p["default_fontsize"] = 12.0;
    p["default_fontface"] = 0;
    p["default_fontname"] = "Arial";
    p["gridonopen"] = 1;
    p["gridsize"] = {15.0, 15.0};
    p["gridsnaponopen"] = 1;
    p["objectsnaponopen"] = 1;
    p["statusbarvisible"] = 2;
    p["toolbarvisible"] = 1;
    p["boxes"] = boxes_.empty() ? json::array() : boxes_;
    p["lines"] = lines_.empty() ? json::array() : lines_;
    return p;
  }

 private:
  const std::map<std::string, ClassFacts>& facts_;
  int next_ = 1;
  json boxes_ = json::array();
  json lines_ = json::array();
};

std::string patcher_file(const json& patcher) {
  json doc;
  doc["patcher"] = patcher;
  // One tab per level and a final newline. The keys of a json object are kept sorted, so the text
  // does not depend on the order in which they were set; --check compares whole files and relies
  // on that.
  return doc.dump(1, '\t') + "\n";
}

// The name that a pfft~ box loads and, with .maxpat added, the file that run() writes. Both must
// come from here, or the help would ask for a patcher that is not in the package.
std::string pfft_name(const ClassEntry& e) { return std::string(e.name) + ".pfft"; }

// The counts of "pfft~ kiv.NAME~.pfft": one inlet (fftin~ 1, in 1); an
// outlet per outlet of the object.
BoxCounts pfft_counts(const ClassFacts& f) {
  // One inlet serves both sound and messages, which is why the examples draw their sound and
  // message cords to inlet 0 of the pfft~.
  BoxCounts c{1, f.counts.outlets, {}};
  for (int k = 0; k < f.counts.outlets; ++k)
    c.outlet_types.push_back(f.entry->output == ClassOutput::kList ? "" : "signal");
  return c;
}

// patchers/kiv.NAME~.pfft.maxpat: fftin~ into both signal inlets, the
// attribute messages of the pfft~'s left inlet through "in 1", an attrui per
// attribute, and each outlet to fftout~ N nofft (signals) or out N (lists).
json pfft_patcher(const ClassFacts& f, const std::map<std::string, ClassFacts>& facts) {
  const ClassEntry& e = *f.entry;
  Patch p(facts);
  const bool list = e.output == ClassOutput::kList;
  double y = 10;
  y += p.comment(std::string(e.name) + " inside pfft~", 10, y, 420, 16, true) + 4;
  y += p.comment(
           "Load it with pfft~ " + pfft_name(e) + " FFT-SIZE OVERLAP, for example pfft~ " +
               pfft_name(e) +
               " 1024 4. fftin~ 1 hands the object the real and imaginary parts of each frame. " +
               (list ? "Its lists leave the pfft~ through out 1."
                     : "fftout~ 1 nofft passes its output out of the pfft~ as it is, with no "
                       "inverse FFT.") +
               " Attribute messages sent into the pfft~'s left inlet reach the object through "
               "in 1.",
           10, y, 520) +
       10;
  const std::string fftin = p.object("fftin~ 1", 10, y + 30);
  const std::string in = p.object("in 1", 200, y);
  // The attruis start beside the "fftin~ 1" box and go down 28 points at a time, in a column of
  // their own.
  double ay = y + 30;
  std::vector<std::string> attruis;
  for (const AttributeFacts& a : f.attributes) {
    attruis.push_back(p.attrui(a.name, 200, ay));
    ay += 28;
  }
  // The object goes below whichever column is longer. Without attributes it lands at y + 90; with
  // three, the column ends at y + 114 and the object goes to y + 134.
  const double oy = std::max(y + 90, ay + 20);
  const std::string obj = p.object(std::string(e.name), 10, oy);
  p.cord(fftin, 0, obj, 0);
  // Real parts to the left inlet and imaginary parts to the right one; swapped, the object would
  // read another spectrum.
  p.cord(fftin, 1, obj, 1);
  p.cord(in, 0, obj, 0);
  for (const auto& a : attruis) p.cord(a, 0, obj, 0);
  for (int k = 0; k < f.counts.outlets; ++k) {
    // Outlets of the object count from 0, the arguments of "out" and "fftout~" from 1.
    const std::string n = std::to_string(k + 1);
    const std::string out = list ? p.object("out " + n, 10 + 130.0 * k, oy + 60)
                                 : p.object("fftout~ " + n + " nofft", 10 + 130.0 * k, oy + 60);
    p.cord(obj, k, out, 0);
  }
  return p.patcher(560, oy + 120);
}

// A test sound: three partials on a fundamental picked with message boxes,
// and noise at a level picked likewise. Returns the id of its sum.
std::string test_sound(Patch& p, double x, double y, const std::string& label) {
  // The layout goes down in fixed steps, and kSoundHeight repeats their sum, so a row added or
  // moved here needs the same change there.
  p.comment(label, x, y, 420);
  y += 24;
  const std::string f1 = p.message("220", x, y);
  const std::string f2 = p.message("330", x + 45, y);
  const std::string f3 = p.message("440", x + 90, y);
  const std::string n0 = p.message("0.", x + 230, y);
  const std::string n1 = p.message("0.05", x + 265, y);
  p.comment("fundamental", x + 130, y, 90);
  p.comment("noise level", x + 310, y, 90);
  y += 30;
  const std::string twice = p.object("* 2.", x + 90, y);
  const std::string thrice = p.object("* 3.", x + 160, y);
  y += 30;
  // The starting frequencies are those of the first message, 220 with its double and triple, so
  // there is sound before any message is clicked.
  const std::string c1 = p.object("cycle~ 220", x, y);
  const std::string c2 = p.object("cycle~ 440", x + 90, y);
  const std::string c3 = p.object("cycle~ 660", x + 160, y);
  const std::string noise = p.object("noise~", x + 250, y);
  // Each message goes straight to the first oscillator and through "* 2." and "* 3." to the
  // others, so the three partials stay harmonic: 330 gives 330, 660 and 990.
  for (const auto& m : {f1, f2, f3}) {
    p.cord(m, 0, c1, 0);
    p.cord(m, 0, twice, 0);
    p.cord(m, 0, thrice, 0);
  }
  p.cord(twice, 0, c2, 0);
  p.cord(thrice, 0, c3, 0);
  y += 30;
  // The partials fall in level and add up to 0.55 at most; with the noise at 0.05 the sum stays
  // within 0.6, below full scale. The noise starts at 0 and is heard only once a level is clicked.
  const std::string g1 = p.object("*~ 0.3", x, y);
  const std::string g2 = p.object("*~ 0.15", x + 90, y);
  const std::string g3 = p.object("*~ 0.1", x + 160, y);
  const std::string gn = p.object("*~ 0.", x + 250, y);
  p.cord(c1, 0, g1, 0);
  p.cord(c2, 0, g2, 0);
  p.cord(c3, 0, g3, 0);
  p.cord(noise, 0, gn, 0);
  p.cord(n0, 0, gn, 1);
  p.cord(n1, 0, gn, 1);
  y += 30;
  // The four sources are added in pairs and the two sums once more.
  const std::string s1 = p.object("+~", x, y);
  const std::string s2 = p.object("+~", x + 160, y);
  p.cord(g1, 0, s1, 0);
  p.cord(g2, 0, s1, 1);
  p.cord(g3, 0, s2, 0);
  p.cord(gn, 0, s2, 1);
  y += 30;
  const std::string sum = p.object("+~", x, y);
  p.cord(s1, 0, sum, 0);
  p.cord(s2, 0, sum, 1);
  return sum;
}

// The label row, five steps of 30 and the height of the last box, 196 in all, as test_sound() lays
// them out. Callers add it to y themselves, because test_sound() returns the id of its sum and not
// a height.
constexpr double kSoundHeight = 24 + 30 * 5 + 22;

// What the help says beside what outlet k gives.
std::string answer_text(const ClassEntry& e, std::size_t k) {
  // A row may have fewer help answers than outlets; those beyond them use the outlet's own digest.
  // k must be an outlet of the class.
  return std::string(k < e.help.answers.size() ? e.help.answers[k] : e.outlets[k].digest);
}

// The length of a band list as the object starts.
int list_length(const ClassFacts& f) {
  const AnalysisFacts& a = f.entry->analysis;
  // Looked up only in the cases that need it, so a class with a fixed number of bands need not
  // name an attribute. A name that the plug-in does not have throws.
  const auto initial = [&]() -> std::string {
    for (const AttributeFacts& attribute : f.attributes)
      if (attribute.name == a.attribute) return attribute.initial;
    throw std::runtime_error(std::string(f.entry->name) + " has no attribute " +
                             std::string(a.attribute));
  };
  switch (a.columns) {
    case ColumnCount::kFixed:
      return a.count;
    case ColumnCount::kAttributeValue:
      return static_cast<int>(output::parse_number(initial()).value_or(0.0));
    case ColumnCount::kAttributeGaps: {
      const std::string values = initial();
      // The attribute holds band edges, and n edges bound n - 1 bands. "0 100 200 400" has three
      // spaces and so three bands; this rests on atoms_text() writing one space between values.
      return static_cast<int>(std::count(values.begin(), values.end(), ' '));  // values − 1
    }
    default:
      throw std::runtime_error(std::string(f.entry->name) + ": not a band list");
  }
}

// Below a signal object's pfft~: number boxes, a scope or a multislider.
double show_output(Patch& p, const ClassFacts& f, const std::string& pfft, double x, double y) {
  const ClassEntry& e = *f.entry;
  // Each case draws its boxes below y and returns the height they take, label included, which
  // signal_example() adds to its own. A change to a layout here needs its return value changed
  // with it.
  switch (e.output) {
    case ClassOutput::kFrameValue:
      for (int k = 0; k < f.counts.outlets; ++k) {
        // One number box per outlet, 130 points apart, with the outlet's digest under it.
        const std::string n = p.ui("number~", x + 130.0 * k, y, 110, 22);
        p.cord(pfft, k, n, 0);
        const std::string_view d = e.outlets[static_cast<std::size_t>(k)].digest;
        p.comment(std::string(d), x + 130.0 * k, y + 26, 125);
      }
      return 60;
    case ClassOutput::kPerBin: {
      json extra = json::object();
      extra["calccount"] = 2;
      const std::string s = p.ui("scope~", x, y, 260, 130, extra);
      p.cord(pfft, 0, s, 0);
      p.comment("the power of the bins, low to high, frame after frame", x + 270, y, 200);
      return 140;
    }
    case ClassOutput::kList: {
      // The number of peaks changes from frame to frame, so the list is shown as text. A
      // multislider, used for the other lists, has a fixed number of bars.
      if (e.analysis.columns == ColumnCount::kPeakPairs) {
        const std::string pre = p.object("prepend set", x, y);
        const std::string show = p.message("", x, y + 30, 520);
        p.cord(pfft, 0, pre, 0);
        p.cord(pre, 0, show, 0);
        p.comment(answer_text(e, 0), x, y + 56, 300);
        return 84;
      }
      json extra = json::object();
      // One bar per band of the object as it starts. The upper end of the range comes from the
      // registry, since the height of the values differs from class to class.
      extra["size"] = list_length(f);
      extra["setminmax"] = {0.0, e.help.list_top};
      const std::string m = p.ui("multislider", x, y, 260, 100, extra);
      p.cord(pfft, 0, m, 0);
      p.comment(std::string(e.outlets[0].digest) + ", lowest first", x + 270, y, 200);
      return 110;
    }
    case ClassOutput::kMessage:
      break;
  }
  return 0;
}

// Below a message object: a number box for a float, the list in a message
// box otherwise.
// Named answers are unpacked into number boxes, a list of any length shown
// in a message box; a further outlet's reports go to a message box beside.
double show_answers(Patch& p, const ClassFacts& f, const std::string& obj, double x, double y) {
  const ClassEntry& e = *f.entry;
  const AnalysisFacts& a = e.analysis;
  if (a.columns == ColumnCount::kNamed) {
    // One "f" per named value, so two names give "unpack f f". The outlets of unpack then follow
    // the order of the names, and each gets a number box 80 points from the last.
    std::string unpack = "unpack";
    for (std::size_t k = 0; k < a.names.size(); ++k) unpack += " f";
    const std::string u = p.object(unpack, x, y);
    p.cord(obj, 0, u, 0);
    for (std::size_t k = 0; k < a.names.size(); ++k) {
      const std::string n = p.ui("flonum", x + 80.0 * static_cast<double>(k), y + 30, 70, 22);
      p.cord(u, static_cast<int>(k), n, 0);
    }
    p.comment(answer_text(e, 0), x + 80.0 * static_cast<double>(a.names.size()), y + 30, 240);
    return 60;
  }
  // An answer as long as the list that came in has no fixed number of values to unpack, so it is
  // shown as text: "prepend set" fills the message box without making it send.
  if (a.columns == ColumnCount::kSourceWidth) {
    const std::string pre = p.object("prepend set", x, y);
    const std::string show = p.message("", x, y + 30, 420);
    p.cord(obj, 0, pre, 0);
    p.cord(pre, 0, show, 0);
    p.comment(answer_text(e, 0), x, y + 56, 200);
    return 84;
  }
  // The classes left here answer with one number on outlet 0. Those with more outlets go on below,
  // where the second one is shown; there is no drawing for a third.
  const std::string n = p.ui("flonum", x, y, 90, 22);
  p.cord(obj, 0, n, 0);
  if (e.outlets.size() == 1) {
    p.comment(answer_text(e, 0), x + 100, y, 200);
    return 30;
  }
  p.comment(answer_text(e, 0), x, y + 26, 160);
  const std::string pre = p.object("prepend set", x + 200, y);
  const std::string show = p.message("", x + 200, y + 30, 220);
  p.cord(obj, 1, pre, 0);
  p.cord(pre, 0, show, 0);
  p.comment(answer_text(e, 1), x + 200, y + 56, 220);
  return 84;
}

// A running example: the test sound into the class's pfft~, the given
// messages into the pfft~ too, the output shown. Returns the height used.
double signal_example(Patch& p, const ClassFacts& f, double x, double y,
                      std::span<const std::string_view> messages,
                      const std::string& messages_label) {
  const ClassEntry& e = *f.entry;
  const double top = y;
  const std::string dac = p.ui("ezdac~", x, y, 45, 45);
  (void)dac;
  p.comment("1. Switch audio on here.", x + 55, y + 12, 200);
  y += 55;
  // test_sound() starts at y and reports no height, so kSoundHeight has to be added right after
  // it.
  const std::string sum = test_sound(p, x, y, "2. Pick a fundamental, and some noise.");
  y += kSoundHeight + 10;
  double mx = x + 250;
  if (!messages.empty()) {
    p.comment(messages_label, mx, y - 28, 360);
  }
  std::vector<std::string> boxes;
  for (std::string_view m : messages) {
    boxes.push_back(p.message(std::string(m), mx, y));
    // Moves on by the width of the box just made and a gap of 8, so that messages of any length do
    // not overlap.
    mx += text_width(std::string(m)) + 8;
  }
  y += 30;
  const std::string pfft = p.pfft(pfft_name(e), 1024, 4, pfft_counts(f), x, y);
  // Sound and messages share the left inlet. Inside the pfft~, "fftin~ 1" takes the signal and "in
  // 1" the messages, so they do not disturb each other.
  p.cord(sum, 0, pfft, 0);
  for (const auto& b : boxes) p.cord(b, 0, pfft, 0);
  p.comment(f.attributes.empty() ? "double-click: the patcher inside"
                                 : "double-click: the patcher inside, with an attrui per attribute",
            x + 230, y, 300);
  y += 34;
  y += show_output(p, f, pfft, x, y);
  // The height used, not the final y: callers add it to their own position.
  return y - top;
}

json tab_patcher(Patch& p, double h) {
  json extra = json::object();
  // Marks the patcher as a tab of the window that holds it. The tabs of a help patcher are
  // finished here, so they share this key and the width of 720.
  extra["showontab"] = 1;
  return p.patcher(720, h, extra);
}

// The first tab: what the class does and a running example. A signal class gets the test sound
// without messages; a message class gets its example lists and its answers.
json basic_tab(const ClassFacts& f, const std::map<std::string, ClassFacts>& facts) {
  const ClassEntry& e = *f.entry;
  Patch p(facts);
  double y = 10;
  y += p.comment(std::string(e.name), 10, y, 400, 18, true) + 2;
  y += p.comment(std::string(e.description), 10, y, 640) + 10;
  if (e.kind == ClassKind::kSignal) {
    y += p.comment(
             "It runs inside a pfft~, which hands it one spectral frame per signal vector: the "
             "patcher " +
                 pfft_name(e) + " of this package holds it, wired to fftin~ and " +
                 (e.output == ClassOutput::kList ? "an outlet." : "fftout~."),
             10, y, 640) +
         10;
    y += signal_example(p, f, 10, y, {}, "");
    if (e.analysis.outside_container) {
      // The one signal object that also works outside a pfft~.
      y += 10;
      y += p.comment(
               "Outside a pfft~ it has one inlet and takes the statistics of each signal "
               "vector as it comes: here a sinusoid, vector by vector (minimum and maximum "
               "near -1 and 1, mean and sum near 0).",
               10, y, 640) +
           6;
      const std::string tone = p.object("cycle~ 110", 10, y);
      y += 30;
      // Made outside a pfft~, the box has one inlet.
      const BoxCounts outside{1, f.counts.outlets, f.counts.outlet_types};
      // Made with box() and its own counts. object() would look the class up and declare the
      // inlets it has inside a pfft~, one more than the single inlet of this box.
      const std::string plain = p.box("newobj", std::string(e.name), 10, y,
                                      text_width(std::string(e.name)), 22.0, outside);
      p.cord(tone, 0, plain, 0);
      y += 34;
      for (int k = 0; k < f.counts.outlets; ++k) {
        const std::string n = p.ui("number~", 10 + 130.0 * k, y, 110, 22);
        p.cord(plain, k, n, 0);
      }
      y += 30;
    }
  } else {
    y += p.comment("Click a message box: each holds a list.", 10, y, 400);
    double x = 10;
    std::vector<std::string> boxes;
    // The example messages are laid out from left to right, each placed after the measured width
    // of the one before, and all go to the object's first inlet.
    for (std::string_view m : e.examples) {
      boxes.push_back(p.message(std::string(m), x, y));
      x += text_width(std::string(m)) + 10;
    }
    y += 40;
    const std::string obj = p.object(std::string(e.name), 10, y);
    for (const auto& b : boxes) p.cord(b, 0, obj, 0);
    y += 36;
    y += show_answers(p, f, obj, 10, y);
  }
  return tab_patcher(p, y + 30);
}

// The attributes: for a message object, attruis on the object itself;
// for a signal object (whose attruis are inside its pfft~ patcher), the
// example with attribute messages into the pfft~.
json attributes_tab(const ClassFacts& f, const std::map<std::string, ClassFacts>& facts) {
  const ClassEntry& e = *f.entry;
  Patch p(facts);
  double y = 10;
  y += p.comment("Attributes of " + std::string(e.name), 10, y, 400, 18, true) + 6;
  // One paragraph per attribute: name, label if there is one, the registry's description and the
  // facts read from the plug-in. help_patcher() makes this tab only for classes that have
  // attributes.
  for (const AttributeFacts& a : f.attributes) {
    y += p.comment(a.name + (a.label.empty() ? "" : " \"" + a.label + "\"") + ": " +
                       std::string(a.text->description) + " " + attribute_facts_line(a),
                   10, y, 680) +
         4;
  }
  y += 6;
  y +=
      p.comment(e.box_attributes ? "Set them in the box (@name value) or by message (name value)."
                                 : "Set them by message (name value): the box ignores @name value.",
                10, y, 680) +
      10;
  if (e.kind == ClassKind::kSignal) {
    y += p.comment(
             "Inside a pfft~ the object is reached through the pfft~'s left inlet: the "
             "messages below go in there and on to the object through in 1. Double-click the "
             "pfft~ for the attruis beside the object.",
             10, y, 680) +
         10;
    // For a signal class the registry's examples are attribute messages, which is why they can be
    // sent into the pfft~ here, while basic_tab() leaves them out.
    y += signal_example(p, f, 10, y, e.examples, "3. Send an attribute message.");
  } else {
    double x = 10;
    std::vector<std::string> boxes;
    for (std::string_view m : e.examples) {
      boxes.push_back(p.message(std::string(m), x, y));
      x += text_width(std::string(m)) + 10;
    }
    y += 34;
    // The attruis stand in a column at x = 330, 28 points apart, and are joined to the object
    // further down, once it has an id.
    std::vector<std::string> attruis;
    double ay = y;
    for (const AttributeFacts& a : f.attributes) {
      attruis.push_back(p.attrui(a.name, 330, ay));
      ay += 28;
    }
    std::string text(e.name);
    if (!e.help.arguments.empty()) text += " " + std::string(e.help.arguments);
    // ay has already moved past the last attrui, so ay - 28 is that attrui's own row. With three
    // attributes the object stands at y + 56, level with the third; with none or one it stays at
    // y.
    const std::string obj = p.object(text, 10, std::max(y, ay - 28));
    for (const auto& b : boxes) p.cord(b, 0, obj, 0);
    for (const auto& a : attruis) p.cord(a, 0, obj, 0);
    y = std::max(y, ay - 28) + 36;
    y += show_answers(p, f, obj, 10, y);
  }
  return tab_patcher(p, y + 30);
}

// Whether a message object is fed the peaks of a kiv.freqpeak~.
bool takes_peaks(const ClassEntry& e) {
  // These three feeds are the ones that from_peaks_tab() can wire: whole pairs, frequencies alone
  // or amplitudes alone. A new feed made of peaks needs a case in both places.
  const Feed feed = e.analysis.feed;
  return feed == Feed::kPeakPairs || feed == Feed::kStrongestPeaks || feed == Feed::kPeakAmplitudes;
}

// Lists from kiv.freqpeak~ for the message objects that take its peaks.
json from_peaks_tab(const ClassFacts& f, const std::map<std::string, ClassFacts>& facts) {
  const ClassEntry& e = *f.entry;
  // The source class is one of the collection, and its facts give the counts of the pfft~ below.
  // This is why run() reads the facts of every class before it makes the first patcher.
  const ClassFacts& peaks = facts.at(std::string(e.analysis.source));
  Patch p(facts);
  double y = 10;
  y += p.comment(std::string(e.name) + " on the peaks of kiv.freqpeak~", 10, y, 500, 18, true) + 4;
  y += p.comment(
           "kiv.freqpeak~ runs in a pfft~ of 4096 points (bins of 10.8 Hz at 44.1 kHz, fine "
           "enough for low notes); loadbang sets it to send only the peaks it finds, above a "
           "threshold near 60 dB below full scale.",
           10, y, 680) +
       10;
  const std::string dac = p.ui("ezdac~", 10, y, 45, 45);
  (void)dac;
  p.comment("Switch audio on here.", 65, y + 12, 200);
  y += 55;
  const std::string sum = test_sound(p, 10, y, "Pick a fundamental, and some noise.");
  y += kSoundHeight + 10;
  const std::string lb = p.object("loadbang", 300, y - 30);
  // The comma makes two messages of one box, both sent at load. They go into the left inlet of the
  // pfft~ and reach the object inside through its "in 1".
  const std::string settings = p.message("autolength 1, threshold 1", 300, y);
  p.cord(lb, 0, settings, 0);
  y += 30;
  const std::string pfft = p.pfft(pfft_name(*peaks.entry), 4096, 4, pfft_counts(peaks), 10, y);
  p.cord(sum, 0, pfft, 0);
  p.cord(settings, 0, pfft, 0);
  y += 36;
  std::string source = pfft;
  int outlet = 0;
  // The peaks come as one list of frequency and amplitude in turn. A class that takes pairs gets
  // it as it is; for the others "zl delace" deals the values out, so "220 0.3 440 0.1" gives "220
  // 440" on the left and "0.3 0.1" on the right.
  if (e.analysis.feed != Feed::kPeakPairs) {
    const std::string split = p.object("zl delace", 10, y);
    p.cord(pfft, 0, split, 0);
    p.comment("frequencies left, amplitudes right", 100, y, 250);
    source = split;
    outlet = e.analysis.feed == Feed::kStrongestPeaks ? 0 : 1;
    y += 34;
  }
  std::string text(e.name);
  if (!e.analysis.default_arguments.empty())
    text += " " + std::string(e.analysis.default_arguments);
  // When the amplitudes are used, the object moves 90 points to the right, towards the outlet it
  // is fed from.
  const std::string obj = p.object(text, 10 + (outlet ? 90 : 0), y);
  p.cord(source, outlet, obj, 0);
  y += 34;
  y += show_answers(p, f, obj, 10 + (outlet ? 90 : 0), y);
  return tab_patcher(p, y + 30);
}

// Inlets, outlets, arguments and the oddities.
json details_tab(const ClassFacts& f, const std::map<std::string, ClassFacts>& facts) {
  const ClassEntry& e = *f.entry;
  Patch p(facts);
  double y = 10;
  y += p.comment(std::string(e.name) + ": inlets, outlets, arguments", 10, y, 500, 18, true) + 6;
  for (std::size_t i = 0; i < e.inlets.size(); ++i) {
    // The assist text is quoted only where read_facts() took one. A message class has it for its
    // first inlet alone, so the test keeps the index inside the list.
    const std::string assist =
        i < f.inlet_assist.size() ? " (assist: \"" + f.inlet_assist[i] + "\")" : "";
    y += p.comment("Inlet " + std::to_string(i + 1) + ": " + std::string(e.inlets[i].digest) +
                       assist + ". " + std::string(e.inlets[i].description),
                   10, y, 680) +
         4;
  }
  for (std::size_t k = 0; k < e.outlets.size(); ++k) {
    const std::string assist =
        k < f.outlet_assist.size() ? " (assist: \"" + f.outlet_assist[k] + "\")" : "";
    y += p.comment("Outlet " + std::to_string(k + 1) + ": " + std::string(e.outlets[k].digest) +
                       assist + ". " + std::string(e.outlets[k].description),
                   10, y, 680) +
         4;
  }
  std::string args = "Arguments: none.";
  // Arguments and attributes are different things here: the sentence about @name is added only for
  // a class that has attributes, and box_attributes tells whether the box accepts them.
  if (!f.attributes.empty())
    args += e.box_attributes ? " Attributes may be typed in the box as @name value."
                             : " The box ignores @name value: send attribute messages instead.";
  y += p.comment(args, 10, y, 680) + 10;
  y += p.comment("Worth knowing", 10, y, 300, 14, true) + 4;
  for (std::string_view n : e.notes) y += p.comment("- " + std::string(n), 10, y, 680) + 4;
  return tab_patcher(p, y + 30);
}

// A tab's "p" box has no inlets and no outlets, as the tabs exchange nothing with the root
// patcher.
BoxCounts no_counts() { return {}; }

json help_patcher(const ClassFacts& f, const std::map<std::string, ClassFacts>& facts) {
  const ClassEntry& e = *f.entry;
  Patch root(facts);
  root.comment(std::string(e.name), 10, 10, 400, 24, true);
  root.comment(std::string(e.summary), 10, 48, 640);
  double x = 10;
  // Puts a finished tab into the root as a "p" box and moves x past it. The boxes are made in the
  // order of the calls, so basic comes first and "?" last.
  const auto tab = [&](const std::string& name, const json& inner) {
    root.subpatcher(name, inner, x, 90, no_counts());
    x += text_width("p " + name) + 10;
  };
  tab("basic", basic_tab(f, facts));
  if (!f.attributes.empty()) tab("attributes", attributes_tab(f, facts));
  if (takes_peaks(e)) tab("peaks", from_peaks_tab(f, facts));
  tab("?", details_tab(f, facts));
  json extra = json::object();
  // The root holds only the title, the summary and the boxes of the tabs, so it is kept from
  // appearing as a tab itself.
  extra["showrootpatcherontab"] = 0;
  extra["description"] = std::string(e.summary);
  extra["digest"] = std::string(e.summary);
  extra["tags"] = "kiv.descriptors";
  return root.patcher(720, 560, extra);
}

// A class's box as kiv analyze's default chain makes it.
std::string default_box(std::string_view name) {
  const ClassEntry* e = find_class(name);
  if (!e) throw std::runtime_error("no class " + std::string(name));
  std::string box(name);
  // With the arguments "@fbe 1", for instance, "kiv.dct" becomes "kiv.dct @fbe 1". The arguments
  // are those of the registry, so the example patch changes when the chain does.
  if (!e->analysis.default_arguments.empty())
    box += " " + std::string(e->analysis.default_arguments);
  return box;
}

// The rows under the two pfft~s of the chain: the peaks' objects on the
// left, the bands' on the right, row by row. The height they take.
double chain_rows(Patch& p, const std::string& pk, const std::string& ml, double y) {
  const double top = y;
  const std::string fund = p.object(default_box("kiv.fund"), 10, y);
  const std::string split = p.object("zl delace", 290, y);
  // The small number keeps the logarithm finite for an empty band: ln(0.000001) is about -13.8,
  // where ln(0) has no finite value.
  const std::string log = p.object("vexpr ln($f1 + 0.000001)", 600, y);
  p.cord(pk, 0, fund, 0);
  p.cord(pk, 0, split, 0);
  p.cord(ml, 0, log, 0);
  p.comment("frequencies left, amplitudes right", 370, y, 220);
  y += 34;
  const std::string pitch = p.object("unpack f f", 10, y);
  const std::string vf = p.object(default_box("kiv.virtfund"), 290, y);
  const std::string dct = p.object(default_box("kiv.dct"), 600, y);
  p.cord(fund, 0, pitch, 0);
  // Outlet 0 of "zl delace" holds the frequencies, for the virtual fundamental; outlet 1 with the
  // amplitudes goes to kiv.decrease further down.
  p.cord(split, 0, vf, 0);
  p.cord(log, 0, dct, 0);
  y += 34;
  const std::string pn = p.ui("flonum", 10, y, 60, 22);
  const std::string an = p.ui("flonum", 75, y, 60, 22);
  p.cord(pitch, 0, pn, 0);
  p.cord(pitch, 1, an, 0);
  p.comment("pitch, amplitude", 140, y, 120);
  const std::string vn = p.ui("flonum", 290, y, 80, 22);
  p.cord(vf, 0, vn, 0);
  p.comment("virtual fundamental (Hz)", 290, y + 26, 160);
  const std::string dec = p.object("kiv.decrease", 460, y);
  p.cord(split, 1, dec, 0);
  json ms = json::object();
  ms["size"] = 24;
  ms["setminmax"] = {-20.0, 20.0};
  const std::string coeffs = p.ui("multislider", 600, y, 260, 100, ms);
  p.cord(dct, 0, coeffs, 0);
  p.comment("cepstral coefficients", 600, y + 104, 200);
  y += 34;
  const std::string dn = p.ui("flonum", 460, y, 70, 22);
  p.cord(dec, 0, dn, 0);
  p.comment("peak decrease", 460, y + 26, 100);
  const std::string recent = p.object("zl stream 9", 10, y);
  // Single pitches are gathered into a list of the latest nine, because kiv.slope takes a list and
  // not one number at a time.
  p.cord(pitch, 0, recent, 0);
  const std::string slope = p.object("kiv.slope", 10, y + 30);
  p.cord(recent, 0, slope, 0);
  const std::string sn = p.ui("flonum", 10, y + 60, 70, 22);
  p.cord(slope, 0, sn, 0);
  p.comment("pitch slope, semitones per frame, over the last nine frames", 90, y + 60, 300);
  // Three steps of 34 lie between top and y, so the rows take 202 points; the last 100 cover the
  // boxes that hang below the final y.
  return y + 100 - top;
}

// kiv analyze's default chain as one patch.
json chain_example(const std::map<std::string, ClassFacts>& facts) {
  // Two pfft~s of different sizes hear the same sound: 4096 points for the peaks, where fine
  // frequency steps matter, and 1024 for the mel bands. chain_rows() joins what follows them, so
  // only the ids of the two boxes pass between the functions.
  Patch p(facts);
  const ClassFacts& peaks = facts.at("kiv.freqpeak~");
  const ClassFacts& mel = facts.at("kiv.mel~");
  double y = 10;
  y += p.comment("The analysis chain of kiv analyze", 10, y, 500, 18, true) + 4;
  y += p.comment(
           "The peaks of a 4096-point pfft~ go to kiv.fund (pitch), kiv.virtfund (the virtual "
           "fundamental of their frequencies) and kiv.decrease (how their amplitudes fall); the "
           "pitches of the last nine frames to kiv.slope. The mel bands of a 1024-point pfft~ go "
           "through a logarithm to kiv.dct @fbe 1: cepstral coefficients. kiv analyze takes the "
           "three strongest peaks for kiv.virtfund and floors the bands at 10^-6; this patch "
           "takes every peak and adds 10^-6.",
           10, y, 700) +
       10;
  p.ui("ezdac~", 10, y, 45, 45);
  p.comment("Switch audio on here.", 65, y + 12, 200);
  y += 55;
  const std::string sum = test_sound(p, 10, y, "Pick a fundamental, and some noise.");
  y += kSoundHeight + 10;
  const std::string lb = p.object("loadbang", 330, y - 30);
  const std::string settings = p.message("autolength 1, threshold 1", 330, y);
  p.cord(lb, 0, settings, 0);
  y += 30;
  const std::string pk = p.pfft(pfft_name(*peaks.entry), 4096, 4, pfft_counts(peaks), 10, y);
  const std::string ml = p.pfft(pfft_name(*mel.entry), 1024, 4, pfft_counts(mel), 600, y);
  p.cord(sum, 0, pk, 0);
  p.cord(sum, 0, ml, 0);
  p.cord(settings, 0, pk, 0);
  y += 40;
  y += chain_rows(p, pk, ml, y);
  json extra = json::object();
  extra["description"] = "The default analysis chain of kiv analyze as a patch";
  return p.patcher(880, y + 20, extra);
}

// ---------------------------------------------------------------------------
// Reference pages.

std::string xml(std::string_view s) {
  // Replaces character by character in one pass, so the "&" of an inserted "&lt;" is not escaped
  // again. A single quote needs no escape, since the attribute values written here stand in double
  // quotes.
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The reference page's head: the object, its digest, description,
// discussion and metadata.
std::string refpage_head(const ClassEntry& e) {
  const bool signal = e.kind == ClassKind::kSignal;
  std::string s;
  s += "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n";
  s += "<?xml-stylesheet href=\"./_c74_ref.xsl\" type=\"text/xsl\"?>\n\n";
  // Three groups by kind of output; classes with one value per frame and those with one per bin
  // share the last. The name is used twice, as the page's category and as a tag.
  const std::string category = e.output == ClassOutput::kList      ? "kiv bands and peaks"
                               : e.output == ClassOutput::kMessage ? "kiv lists"
                                                                   : "kiv spectral shape";
  s += "<c74object name=\"" + xml(e.name) + "\" module=\"" + (signal ? "msp" : "max") +
       "\" category=\"" + category + "\">\n\n";
  s += "\t<digest>\n\t\t" + xml(e.summary) + "\n\t</digest>\n\n";
  s += "\t<description>\n\t\t" + xml(e.description) + "\n\t</description>\n\n";
  s += "\t<discussion>\n";
  for (std::string_view n : e.notes) s += "\t\t<p>" + xml(n) + "</p>\n";
  s += "\t</discussion>\n\n";
  s += "\t<metadatalist>\n";
  s += "\t\t<metadata name=\"author\">the kiv.descriptors developers</metadata>\n";
  s += "\t\t<metadata name=\"tag\">kiv.descriptors</metadata>\n";
  s += "\t\t<metadata name=\"tag\">" + category + "</metadata>\n";
  s += "\t</metadatalist>\n\n";
  return s;
}

// The inlet or outlet list of a reference page.
std::string refpage_ports(const char* list, const char* item, std::span<const PortText> texts,
                          const std::vector<std::string>& types) {
  // Writes one port per text and numbers them from 0. A port beyond the end of types gets an empty
  // type, so a short list does not read out of range.
  std::string s = std::string("\t<") + list + ">\n";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    s += std::string("\t\t<") + item + " id=\"" + std::to_string(i) + "\" type=\"" +
         (i < types.size() ? types[i] : "") + "\">\n";
    s += "\t\t\t<digest>" + xml(texts[i].digest) + "</digest>\n";
    s += "\t\t\t<description>" + xml(texts[i].description) + "</description>\n";
    s += std::string("\t\t</") + item + ">\n";
  }
  s += std::string("\t</") + list + ">\n\n";
  return s;
}

// The type each outlet is listed with.
std::vector<std::string> outlet_types(const ClassFacts& f) {
  const ClassEntry& e = *f.entry;
  std::vector<std::string> out_types;
  // A message object answers a list on its first outlet when its answer has
  // more than one value, a float otherwise; a further outlet sends reports.
  const ColumnCount answer = e.analysis.columns;
  const bool list_answer = answer == ColumnCount::kNamed || answer == ColumnCount::kSourceWidth;
  // The conditions are tried in order. A signal outlet is "signal" first of all; any other outlet
  // of a list class is "list"; a message class has "list" or "float" on outlet 0 and "message" on
  // the rest.
  for (int k = 0; k < f.counts.outlets; ++k)
    out_types.push_back(f.counts.outlet_types[static_cast<std::size_t>(k)] == "signal" ? "signal"
                        : e.output == ClassOutput::kList || (k == 0 && list_answer)    ? "list"
                        : k > 0                                                        ? "message"
                                                                                       : "float");
  return out_types;
}

std::string refpage_methods(const ClassEntry& e) {
  std::string s = "\t<methodlist>\n";
  // The two kinds take different input: frames as signals, or a list. The text for lists comes
  // from the first inlet's row, so a message class needs at least one inlet in the registry.
  if (e.kind == ClassKind::kSignal) {
    s += "\t\t<method name=\"signal\">\n";
    s += "\t\t\t<arglist />\n";
    s += "\t\t\t<digest>Spectral frames</digest>\n";
    s += "\t\t\t<description>Inside a pfft~, one spectral frame per signal vector: real parts in "
         "the left inlet and imaginary parts in the right one (from fftin~), or amplitudes in "
         "the left inlet alone.</description>\n";
    s += "\t\t</method>\n";
  } else {
    s += "\t\t<method name=\"list\">\n";
    s += "\t\t\t<arglist>\n\t\t\t\t<arg name=\"values\" optional=\"0\" type=\"list\" />\n"
         "\t\t\t</arglist>\n";
    s += "\t\t\t<digest>" + xml(e.inlets[0].digest) + "</digest>\n";
    s += "\t\t\t<description>" + xml(e.inlets[0].description) +
         " The object answers at once, from the thread that delivers the list.</description>\n";
    s += "\t\t</method>\n";
  }
  s += "\t\t<method name=\"(mouse)\">\n\t\t\t<arglist />\n";
  s += "\t\t\t<digest>Double-click: the collection's name and version</digest>\n";
  s += "\t\t\t<description>Double-clicking the object posts the name and version of "
       "kiv.descriptors in the Max window.</description>\n";
  s += "\t\t</method>\n";
  s += "\t</methodlist>\n\n";
  return s;
}

// The entry in the order digest, description, properties, values. The words come from the registry
// and the type, size, range and label from the plug-in, so neither source has to repeat the other.
std::string refpage_attribute(const AttributeFacts& a) {
  std::string s = "\t\t<attribute name=\"" + xml(a.name) + "\" get=\"1\" set=\"1\" type=\"" +
                  (a.type == "float64" ? "float" : "int") + "\" size=\"" +
                  std::to_string(a.is_array ? a.max_count : 1) + "\">\n";
  s += "\t\t\t<digest>" + xml(a.text->digest) + "</digest>\n";
  s += "\t\t\t<description>" + xml(a.text->description) + " " + xml(attribute_facts_line(a)) +
       "</description>\n";
  s += "\t\t\t<attributelist>\n";
  if (!a.label.empty())
    s += "\t\t\t\t<attribute name=\"label\" get=\"1\" set=\"1\" type=\"symbol\" size=\"1\" "
         "value=\"" +
         xml(a.label) + "\" />\n";
  if (!a.style.empty())
    s += "\t\t\t\t<attribute name=\"style\" get=\"1\" set=\"1\" type=\"symbol\" size=\"1\" "
         "value=\"" +
         xml(a.style) + "\" />\n";
  // A page always names a default: where the class declares none, the value of a newly made object
  // takes its place.
  s += "\t\t\t\t<attribute name=\"default\" get=\"1\" set=\"1\" type=\"symbol\" size=\"1\" "
       "value=\"" +
       xml(a.declared_default.empty() ? a.initial : a.declared_default) + "\" />\n";
  s += "\t\t\t</attributelist>\n";
  if (!a.enumvals.empty()) {
    s += "\t\t\t<enumlist>\n";
    // The name of an entry is the number that selects it and its digest the word, in the order in
    // which the plug-in lists them.
    for (std::size_t i = 0; i < a.enumvals.size(); ++i)
      s += "\t\t\t\t<enum name=\"" + std::to_string(i) + "\">\n\t\t\t\t\t<digest>" +
           xml(a.enumvals[i]) + "</digest>\n\t\t\t\t</enum>\n";
    s += "\t\t\t</enumlist>\n";
  }
  s += "\t\t</attribute>\n";
  return s;
}

std::string refpage(const ClassFacts& f) {
  const ClassEntry& e = *f.entry;
  const bool signal = e.kind == ClassKind::kSignal;
  std::string s = refpage_head(e);
  // All inlets of a class are listed with one type. Outlets can differ from each other, so
  // outlet_types() decides those one by one.
  const std::vector<std::string> in_types(e.inlets.size(), signal ? "signal" : "list");
  s += refpage_ports("inletlist", "inlet", e.inlets, in_types);
  s += refpage_ports("outletlist", "outlet", e.outlets, outlet_types(f));
  s += "\t<objarglist>\n\t</objarglist>\n\n";
  s += refpage_methods(e);
  s += "\t<attributelist>\n";
  for (const AttributeFacts& a : f.attributes) s += refpage_attribute(a);
  s += "\t</attributelist>\n\n";
  s += "\t<seealsolist>\n";
  for (std::string_view n : registry::see_also(e)) s += "\t\t<seealso name=\"" + xml(n) + "\" />\n";
  s += "\t</seealsolist>\n\n";
  s += "</c74object>\n";
  return s;
}

// ---------------------------------------------------------------------------
// READMEs.

// A count as a word ("eighteen"); digits past 99.
std::string count_word(size_t n) {
  static const char* const kUnits[] = {"zero",    "one",     "two",       "three",    "four",
                                       "five",    "six",     "seven",     "eight",    "nine",
                                       "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                       "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
  // The first two entries are only there so that n / 10 can be used as the index; numbers below 20
  // have words of their own and do not come here.
  static const char* const kTens[] = {"",      "",      "twenty",  "thirty", "forty",
                                      "fifty", "sixty", "seventy", "eighty", "ninety"};
  std::string w;
  if (n >= 100)
    w = std::to_string(n);
  else if (n < 20)
    w = kUnits[n];
  else
    w = std::string(kTens[n / 10]) + (n % 10 ? std::string("-") + kUnits[n % 10] : "");
  return w;
}

// The opening of README.md's "What is here": the collection by kind, each
// kind's classes in the registry's order.
std::string collection_by_kind() {
  std::string per_bin;
  std::string classes[3];  // spectral descriptors, band and peak lists, list analysis
  for (const ClassEntry& e : collection()) {
    const std::string name = "`" + std::string(e.name) + "`";
    // Picks the row of the table by kind of output; both signal kinds, per frame and per bin, go
    // to row 0.
    std::string& row = classes[e.output == ClassOutput::kList      ? 1
                               : e.output == ClassOutput::kMessage ? 2
                                                                   : 0];
    row += (row.empty() ? "" : ", ") + name;
    // Classes with one value per bin are also named in the label of their row. The first one
    // brings "; " and the others ", ", so with one such class X the label reads "(signal, one
    // value per frame; X one per bin)".
    if (e.output == ClassOutput::kPerBin) per_bin += (per_bin.empty() ? "; " : ", ") + name;
  }
  const std::string kinds[3] = {
      "spectral descriptors (signal, one value per frame" +
          (per_bin.empty() ? std::string(")") : per_bin + " one per bin)"),
      "band and peak lists (signal in, a list per frame out)", "list analysis (messages)"};
  std::string s = "The collection is " + count_word(collection().size()) +
                  " plug-ins, one host class each:\n\n";
  s += "| kind | classes |\n|---|---|\n";
  for (int k = 0; k < 3; ++k)
    if (!classes[k].empty()) s += "| " + kinds[k] + " | " + classes[k] + " |\n";
  return s;
}

std::string classes_table() {
  std::string s = "| object | kind | what it gives |\n|---|---|---|\n";
  for (const ClassEntry& e : collection()) {
    const char* kind = e.output == ClassOutput::kList      ? "signal in, a list per frame out"
                       : e.output == ClassOutput::kMessage ? "lists in, answers out"
                                                           : "signal, inside pfft~";
    // Overrides the kind chosen above for a class that also runs outside a container.
    if (e.analysis.outside_container) kind = "signal, inside pfft~ or not";
    s += "| `" + std::string(e.name) + "` | " + kind + " | " + std::string(e.summary) + " |\n";
  }
  return s;
}

// The columns of kiv analyze's table with the default set, as kiv info
// --columns gives them.
std::string columns_table() {
  std::string s = "| column | unit | object (default chain) | what it is |\n|---|---|---|---|\n";
  const auto cell = [](std::string text) {
    std::string out;
    // A bare "|" would end the table cell, so "a|b" is written as "a\|b".
    for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out;
  };
  for (const registry::ColumnGroup& g : registry::column_reference())
    for (const auto& c : g.columns) {
      std::string object = g.box.empty() ? "" : "`" + g.box + "`";
      // Where the column comes from: the box as code with a remark in brackets, the box alone, or,
      // when there is no box, the remark without brackets.
      if (!g.where.empty()) object += object.empty() ? g.where : " (" + g.where + ")";
      s += "| `" + c.name + "` | " + cell(c.unit) + " | " + object + " | " + cell(c.description) +
           " |\n";
    }
  return s;
}

std::string package_readme() {
  std::string s;
  s += "# kiv.descriptors " KIV_VERSION "\n\n";
  std::string count = count_word(collection().size());
  // The count opens a sentence, so its first letter is raised: "eighteen" becomes "Eighteen".
  // toupper() is defined only for values of an unsigned char, hence the inner cast; a count
  // written in digits stays as it is.
  count[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(count[0])));
  s += count +
       " audio descriptors for Max: spectral shape, bands and peaks of each frame inside "
       "`pfft~`, and the analysis of lists (pitch, virtual fundamental, slope, DCT, decrease). "
       "Licence: GPL-3.0-or-later (LICENSE); the source of this version is in `source/`.\n\n";
  s += "## Install\n\n";
  s += "Unpack the zip into Max's Packages folder (`Documents/Max 8/Packages`, or the one your "
       "version of Max uses), so that the folder `kiv.descriptors` sits there, and restart Max. "
       "The objects are plug-ins for 64-bit Windows (`externals/*.mxe64`) and universal "
       "bundles for macOS (`externals/*.mxo`: Apple Silicon from macOS 11, Intel from macOS "
       "10.13); every object needs the splash extension of its system beside it "
       "(`extensions/kiv.splash.mxe64` or `extensions/kiv.splash.mxo`).\n\n"
       "On a Mac: the bundles are signed ad hoc, not notarised, so macOS refuses those of a "
       "downloaded zip until its quarantine mark is removed. Before starting Max, run in "
       "Terminal `xattr -dr com.apple.quarantine ~/Documents/Max\\ 8/Packages/kiv.descriptors` "
       "(with the folder you unpacked to).\n\n";
  s += "## The objects\n\n" + classes_table() + "\n";
  s += "## Signal objects live inside pfft~\n\n";
  s += "Every signal object but `kiv.ampstats~` reads spectral frames and works only inside a "
       "`pfft~`: outside one it outputs zeros (or sends nothing) without a word. Each has a "
       "`pfft~` patcher in `patchers/`, ready for your patches: `pfft~ kiv.flux~.pfft 1024 4` "
       "runs `kiv.flux~` on frames of 1024 points with an overlap of 4, its value on the "
       "`pfft~`'s outlet; attribute messages sent into the `pfft~`'s left inlet reach the "
       "object. The message objects take lists only: a single number or a bang is not "
       "understood.\n\n";
  s += "## Help\n\n";
  s += "- `help/`: a help patcher per object (Open Help on the object). Tabs: *basic* (what it "
       "computes and a working example), *attributes*, *peaks* (the message objects fed from "
       "`kiv.freqpeak~`) and *?* (inlets, outlets, arguments, and what may surprise you).\n";
  s += "- `docs/refpages/kiv/`: the reference pages (the Reference window, the inspector's "
       "descriptions).\n";
  s += "- `patchers/`: the `pfft~` patchers, one per signal object.\n";
  s += "- `examples/kiv.analysis-chain.maxpat`: peaks to pitch, virtual fundamental, peak "
       "decrease and pitch slope; mel bands to cepstral coefficients.\n\n";
  s += "## What was verified, and what was not\n\n";
  s += "Verified, with our own stand-in for Max's libraries (the objects as Linux plug-ins, and "
       "these Windows files under Wine): every object's numbers against closed forms and "
       "reference values; the `.mxe64` files' tables (64-bit DLLs exporting only `main`, "
       "importing only from `MaxAPI.dll`, `MaxAudio.dll`, `msvcrt.dll` and `KERNEL32.dll`); "
       "the `.mxo` bundles' files, read on Linux (an arm64 and an x86_64 bundle in each, "
       "exporting only `main`, the arm64 code signed with page hashes that hold, importing "
       "Max's functions and a short list of names of the system's C and C++ libraries); "
       "every patcher of this package, by the stand-in host (`kiv check`): each box of the "
       "collection created from its text inside its `pfft~`, its inlets, outlets and outlet "
       "types, the patch cords, the `pfft~` patchers, the attruis and the messages that reach "
       "the objects; and each `pfft~` patcher run on a test sound, giving the same numbers as "
       "the object alone.\n\n";
  s += "Not verified: Max itself. The files have not been loaded by a real Max: that our "
       "declarations of its binary layouts match it, how the help patchers look on screen, and "
       "the inlet and outlet counts of Max's own objects (taken from a table) are untested. "
       "The macOS bundles have never run on a Mac: their numbers come from Apple's "
       "mathematical library, whose `pow`, `log10` and `exp10` may differ from the Linux "
       "library's in the last digit, so they agree with the verified ones to about 1e-15, "
       "not to the bit.\n";
  return s;
}

// ---------------------------------------------------------------------------

struct Output {
  // Also the name that run() prints, so that its messages do not depend on where the source tree
  // lies.
  std::filesystem::path path;  // relative to the source root
  std::string text;
};

// README.md with the text between a pair of markers replaced.
std::string replaced_between(const std::string& readme, const std::string& begin,
                             const std::string& end, const std::string& text) {
  const auto b = readme.find(begin);
  // The end marker is searched from the begin marker on, so an earlier copy of it is not taken. If
  // the begin marker is missing, the search starts at 0 only to have a valid position; the test
  // below throws all the same.
  const auto e = readme.find(end, b == std::string::npos ? 0 : b);
  if (b == std::string::npos || e == std::string::npos)
    throw Failure(kBadData, "README.md has no \"" + begin.substr(0, begin.size() - 1) +
                                "\" with its end marker after it");
  // Both markers stay in the text, so the next run finds them again and replaces what this one
  // wrote. Running twice with the same tables gives the same file, which --check needs.
  return readme.substr(0, b + begin.size()) + text + readme.substr(e);
}

// README.md with its tables of classes written anew.
std::string readme_with_tables(const std::string& readme) {
  // Each replacement works on the result of the one before, so all three sections end up in one
  // text. The markers end with a newline, and so do the tables, which keeps each marker on a line
  // of its own.
  const std::string kinds =
      replaced_between(readme, "<!-- The collection by kind, written by kiv_package_docs: -->\n",
                       "<!-- end of the collection by kind -->\n", collection_by_kind());
  const std::string classes =
      replaced_between(kinds, "<!-- The table of classes, written by kiv_package_docs: -->\n",
                       "<!-- end of the table of classes -->\n", classes_table());
  return replaced_between(classes, "<!-- The columns, written by kiv_package_docs: -->\n",
                          "<!-- end of the columns -->\n", columns_table());
}

std::string read_text(const std::filesystem::path& p) {
  // Binary mode keeps line ends as they are, so the comparison in run() is byte for byte. A file
  // that cannot be opened gives an empty text; for README.md that means no markers, and
  // readme_with_tables() throws.
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Reads the facts of all classes, makes every text in memory, and only then compares or writes. A
// failure while the texts are made therefore leaves the source tree untouched. Writing and
// checking share one list, so both cover the same files.
int run(int argc, char** argv) {
  bool check = false;
  std::filesystem::path root;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--check")
      check = true;
    else
      root = a;
  }
  if (root.empty()) {
    std::fprintf(stderr, "usage: kiv_package_docs [--check] SOURCE_ROOT\n");
    return kUsage;
  }
  // With an empty option the package comes from KIV_PACKAGE or from the folder next to the
  // program. The pages describe the plug-ins found there, so it has to be the build that belongs
  // to the sources.
  host::Host host(find_package(""), false);
  std::map<std::string, ClassFacts> facts;
  // All classes are read before the first patcher is made, since patchers look up other classes:
  // the peaks tab needs its source class and the chain example uses several.
  for (const ClassEntry& e : collection()) facts[std::string(e.name)] = read_facts(host, e);

  std::vector<Output> outputs;
  for (const ClassEntry& e : collection()) {
    const ClassFacts& f = facts.at(std::string(e.name));
    const std::string name(e.name);
    outputs.push_back({"help/" + name + ".maxhelp", patcher_file(help_patcher(f, facts))});
    // Message classes do not run in a pfft~, so they get neither a pfft~ patcher nor, below, a Pd
    // abstraction.
    if (e.kind == ClassKind::kSignal)
      outputs.push_back(
          {"patchers/" + pfft_name(e) + ".maxpat", patcher_file(pfft_patcher(f, facts))});
    outputs.push_back({"docs/refpages/kiv/" + name + ".maxref.xml", refpage(f)});
    if (e.kind == ClassKind::kSignal)
      outputs.push_back({"pd/patches/" + pd_abstraction_name(e) + ".pd", pd_abstraction(f)});
    std::string help = name;
    outputs.push_back({"pd/patches/" + help + "-help.pd", pd_help(f)});
  }
  outputs.push_back({"examples/kiv.analysis-chain.maxpat", patcher_file(chain_example(facts))});
  outputs.push_back({"docs/package-readme.md", package_readme()});
  // The one output that starts from a file already there: only the parts between markers are
  // replaced, and the rest is kept as it was read.
  outputs.push_back({"README.md", readme_with_tables(read_text(root / "README.md"))});

  int differ = 0;
  for (const Output& o : outputs) {
    const auto path = root / o.path;
    std::error_code ec;
    // A missing file counts as different, so --check reports it and a normal run creates it.
    const bool same = std::filesystem::exists(path, ec) && read_text(path) == o.text;
    if (check) {
      if (!same) {
        std::printf("%s differs from what kiv_package_docs writes\n", o.path.string().c_str());
        ++differ;
      }
      // A check ends here for each file and never reaches the lines that write.
      continue;
    }
    // Files that already hold the right text are not touched, so their times stay and only real
    // changes are printed.
    if (same) continue;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << o.text;
    if (!out) throw Failure(kCantCreate, path.string() + ": cannot be written");
    std::printf("wrote %s\n", o.path.string().c_str());
  }
  if (check) {
    std::printf("%zu files compared, %d differ%s\n", outputs.size(), differ,
                differ ? ": run scripts/package-docs.sh and commit what it writes" : "");
    // The exit code is 1 when at least one file differs, so a script can stop on it; the count is
    // printed either way.
    return differ ? 1 : 0;
  }
  return 0;
}

}  // namespace
}  // namespace kiv::tool::package

int main(int argc, char** argv) {
  try {
    return kiv::tool::package::run(argc, argv);
  } catch (const kiv::tool::Failure& f) {
    // A Failure carries its own exit code, so a calling script can tell bad usage from a missing
    // package or an unwritable file.
    std::fprintf(stderr, "kiv_package_docs: %s\n", f.what());
    return f.code();
  }
}
