/*
 * Checks a patcher by building a tree of Level objects, one per patcher level, with live objects
 * in the host for the boxes of the collection. check_file and check_text parse the patcher and
 * hand it to check_patcher; check_level then checks the boxes, the cords and the messages, in that
 * order, because each pass relies on what the one before stored in the level's nodes. A pfft~ or
 * "p" box calls check_level again for the patcher it holds, so inner levels are complete before
 * the outer cords and messages are looked at. Findings gather in problems_ as text and do not stop
 * the check.
 */
#include "tools/package/patcher_check.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "registry/classes.h"
#include "tools/analysis/objects.h"
#include "tools/failure.h"

namespace kiv::tool::package {

namespace {

// The host's classes our patchers use, with their inlets and outlets.
struct HostClass {
  std::string_view name;
  int inlets;
  int outlets;
  // One entry per outlet, in order. counts_of indexes this array up to outlets, so a row can have
  // four outlets at most; a class with more needs a larger array.
  std::string_view types[4];
};

// Boxes with a maxclass of their own (user-interface objects).
constexpr HostClass kInterfaceClasses[] = {
    {"comment", 1, 0, {}},
    {"message", 2, 1, {""}},
    {"attrui", 1, 1, {""}},
    {"number", 1, 2, {"", "bang"}},
    {"flonum", 1, 2, {"", "bang"}},
    {"number~", 2, 2, {"signal", "float"}},
    {"multislider", 1, 2, {"", ""}},
    {"button", 1, 1, {"bang"}},
    {"toggle", 1, 1, {"int"}},
    {"ezdac~", 2, 0, {}},
    {"scope~", 2, 0, {}},
    {"panel", 1, 0, {}},
};

// Object boxes ("newobj") whose counts do not depend on their arguments.
constexpr HostClass kObjectClasses[] = {
    {"loadbang", 1, 1, {"bang"}},
    {"print", 1, 0, {}},
    {"cycle~", 2, 1, {"signal"}},
    {"noise~", 1, 1, {"signal"}},
    {"sig~", 1, 1, {"signal"}},
    {"*~", 2, 1, {"signal"}},
    {"+~", 2, 1, {"signal"}},
    {"metro", 2, 1, {"bang"}},
    {"snapshot~", 2, 1, {"float"}},
    {"prepend", 1, 1, {""}},
    {"zl", 2, 2, {"", ""}},
    {"in", 0, 1, {""}},
    {"out", 1, 0, {}},
    {"fftin~", 1, 3, {"signal", "signal", "signal"}},
    {"fftout~", 2, 0, {}},
    {"inlet", 0, 1, {""}},
    {"outlet", 1, 0, {}},
};

// Copies a table row into a BoxCounts that owns its strings, so that counts from the table and
// counts worked out from arguments or a loaded patcher can be compared in the same way.
BoxCounts counts_of(const HostClass& c) {
  BoxCounts b{c.inlets, c.outlets, {}};
  for (int k = 0; k < c.outlets; ++k) b.outlet_types.emplace_back(c.types[k]);
  return b;
}

bool is_signal(const std::string& type) { return type == "signal"; }

// The highest inlet or outlet number a box can have, as a patcher's
// "numinlets" and "numoutlets" can say.
constexpr int kMaxBoxIndex = 1024;

// The index argument of "in 2", "fftout~ 1 nofft": the first word, 1 if none.
int index_argument(const PatcherBox& box) {
  const auto args = box.arguments();
  // 1 stands when there is no argument. A first word that is not wholly a number, such as "2x",
  // gives 0, which matches no inlet or outlet: pfft_counts passes over it, and deliver compares
  // with numbers from 1 up.
  int k = 1;
  if (!args.empty()) {
    const auto [p, ec] = std::from_chars(args[0].data(), args[0].data() + args[0].size(), k);
    if (ec != std::errc() || p != args[0].data() + args[0].size()) k = 0;
  }
  return k;
}

// Splits a message box's text into the messages it sends from its outlet:
// separated by commas; what follows a semicolon goes to named receivers.
std::vector<std::string> message_segments(std::string_view text) {
  // Starts with one empty segment, so back() is valid from the first character. Empty segments, as
  // in "1,,2" or an empty box, are kept here; sent_messages skips them.
  std::vector<std::string> segments(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      // Takes the character after a backslash as it is, so an escaped comma or semicolon stays in
      // the segment instead of ending it. A backslash at the very end has nothing to escape and is
      // kept as text.
      segments.back() += text[++i];
    } else if (c == ',') {
      segments.emplace_back();
    } else if (c == ';') {
      break;
    } else {
      segments.back() += c;
    }
  }
  return segments;
}

// Names a box in a problem by what a reader sees in the patcher: the text of object and message
// boxes, the class of the others, and for an attrui its attribute too.
std::string quoted(const PatcherBox& box) {
  std::string what =
      box.maxclass == "newobj" || box.maxclass == "message" ? box.text : box.maxclass;
  if (box.maxclass == "attrui") what += " " + box.attr;
  return "box " + box.id + " \"" + what + "\"";
}

}  // namespace

std::optional<BoxCounts> host_box_counts(std::string_view maxclass, std::string_view text) {
  if (maxclass != "newobj") {
    for (const HostClass& c : kInterfaceClasses)
      if (c.name == maxclass) return counts_of(c);
    return std::nullopt;
  }
  const auto words = box_words(text);
  // An object box without any words has no class to look up; words[0] below needs this check.
  if (words.empty()) return std::nullopt;
  const std::string& name = words[0];
  const std::size_t args = words.size() - 1;
  if (name == "unpack") {
    // One outlet per argument (two without any), typed by its argument.
    BoxCounts b{1, args ? static_cast<int>(args) : 2, {}};
    for (int k = 0; k < b.outlets; ++k) {
      // Word 0 is the class name, so outlet k belongs to word k + 1. "unpack f 1 s" gives three
      // outlets typed float, int and "". Without arguments "0" stands in for both outlets, making
      // them int.
      const std::string a = args ? words[static_cast<std::size_t>(k) + 1] : "0";
      b.outlet_types.push_back(a == "f"                           ? "float"
                               : a == "i"                         ? "int"
                               : a == "s"                         ? ""
                               : a.find('.') != std::string::npos ? "float"
                                                                  : "int");
    }
    return b;
  }
  if (name == "*" || name == "+") {
    // A float argument makes a float operator.
    const bool real = args && words[1].find('.') != std::string::npos;
    return BoxCounts{2, 1, {real ? "float" : "int"}};
  }
  if (name == "vexpr") {
    // One inlet per argument number of $f1, $i2, $s3 ..., as many as the
    // highest.
    int highest = 1;
    // For "vexpr $f1 * $f3" the highest number is 3, so the box has three inlets even though $f2
    // is not used. Every word is searched to its end, since one word can hold several arguments,
    // as "$f1*$f2" does.
    for (std::size_t i = 1; i < words.size(); ++i) {
      const std::string& w = words[i];
      for (std::size_t p = w.find('$'); p != std::string::npos && p + 2 < w.size() + 1;
           p = w.find('$', p + 1)) {
        if (p + 1 >= w.size() || std::string_view("fis").find(w[p + 1]) == std::string_view::npos)
          continue;
        // from_chars leaves k at 0 when no number follows the letter or it does not fit an int,
        // and max then keeps the count so far, which is never below 1.
        int k = 0;
        std::from_chars(w.data() + p + 2, w.data() + w.size(), k);
        highest = std::max(highest, k);
      }
    }
    return BoxCounts{highest, 1, {""}};
  }
  for (const HostClass& c : kObjectClasses)
    if (c.name == name) return counts_of(c);
  return std::nullopt;
}

// One patcher being checked: its boxes with what the check knows of them.
struct PatcherCheck::Level {
  // What is known of one box. The counts stay empty when the box could not be worked out, and the
  // cord check then falls back on what the patcher declares. loaded is declared before inner
  // because the inner level points into that patcher: members are destroyed in reverse order, so
  // the level goes first.
  struct Node {
    const PatcherBox* box = nullptr;
    std::optional<BoxCounts> counts;  // what the box really has, when known
    t_object* object = nullptr;       // a box of the collection, created
    std::shared_ptr<Patcher> loaded;  // the patcher of a pfft~
    std::unique_ptr<Level> inner;     // a pfft~'s or a subpatcher's level
  };

  Level(host::Host& h, const Patcher& p, std::string w)
      : host(h), patcher(&p), where(std::move(w)) {}
  // Destroys the objects of this level, the last created first. This runs before the members are
  // released, so own_container is still there for them.
  ~Level() {
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) host.destroy(*it);
  }
  Node* node(const std::string& id) {
    const auto it = nodes.find(id);
    return it == nodes.end() ? nullptr : &it->second;
  }

  host::Host& host;
  // Not owned. The nodes also point at boxes inside this patcher, so it must outlive the level and
  // its boxes must not move.
  const Patcher* patcher;
  std::string where;
  // The container of a level loaded by a pfft~; null for other levels. It must stay declared
  // before nodes: subpatchers held in the nodes share it, and their objects have to be destroyed
  // before it is.
  std::unique_ptr<host::Container> own_container;
  std::map<std::string, Node> nodes;
  std::vector<t_object*> objects;
};

PatcherCheck::PatcherCheck(host::Host& host, std::vector<std::filesystem::path> search)
    : host_(host), search_(std::move(search)) {}

PatcherCheck::~PatcherCheck() = default;

void PatcherCheck::problem(const std::string& where, const std::string& text) {
  problems_.push_back(where + ": " + text);
}

namespace {

// The name a patcher file is known by on the stack of those being loaded:
// the same file under two names is one.
std::filesystem::path identity(const std::filesystem::path& file) {
  // With the error_code overload a path that cannot be resolved does not throw; it is compared by
  // its normalized spelling instead.
  std::error_code ec;
  std::filesystem::path id = std::filesystem::weakly_canonical(file, ec);
  return ec ? file.lexically_normal() : id;
}

}  // namespace

void PatcherCheck::check_file(const std::filesystem::path& file) {
  ++counts_.files;
  Patcher patcher;
  try {
    patcher = read_patcher(file);
  } catch (const Failure& f) {
    // Only input that is missing or unreadable counts here; a file with bad data is just a
    // problem. The failure's text already names the file, so it is stored without the prefix
    // problem() adds.
    if (f.code() == kNoInput) ++missing_files_;
    problems_.push_back(f.what());
    return;
  }
  // A name without a folder is a file in the working folder, where the
  // patchers beside it are found too.
  loading_.assign(1, identity(file));
  check_patcher(patcher, file.string(), file.has_parent_path() ? file.parent_path() : ".");
  loading_.clear();
}

void PatcherCheck::check_text(std::string_view json_text, const std::string& name,
                              const std::filesystem::path& folder) {
  ++counts_.files;
  Patcher patcher;
  try {
    patcher = parse_patcher(json_text, name);
  } catch (const Failure& f) {
    problems_.push_back(f.what());
    return;
  }
  // Text has no file identity, so the stack starts empty. With the default empty folder,
  // find_patcher looks only in the search folders.
  loading_.clear();
  check_patcher(patcher, name, folder);
}

void PatcherCheck::check_patcher(const Patcher& patcher, const std::string& where,
                                 const std::filesystem::path& folder) {
  // A patcher holding fftin~ or fftout~ is made to be loaded by a pfft~:
  // it is checked inside a container of the pfft~'s usual sizes.
  std::unique_ptr<host::Container> container;
  for (const PatcherBox& b : patcher.boxes) {
    const std::string c = b.class_name();
    // The second number is the FFT size divided by the overlap, as in load_pfft: 1024 and 256 are
    // what "pfft~ NAME 1024 4" gives. Only boxes at the top level decide this; subpatchers inherit
    // the container.
    if (c == "fftin~" || c == "fftout~") container = std::make_unique<host::Container>(1024, 256);
  }
  // The limit on loads is per file checked, so the count starts over here.
  loads_ = 0;
  auto level = check_level(patcher, where, container.get(), folder, 0);
  // The level's objects were created with this container, so they go before it does.
  level.reset();
}

std::unique_ptr<PatcherCheck::Level> PatcherCheck::check_level(const Patcher& patcher,
                                                               const std::string& where,
                                                               const host::Container* container,
                                                               const std::filesystem::path& folder,
                                                               int depth) {
  auto level = std::make_unique<Level>(host_, patcher, where);
  ++counts_.patchers;
  // The file is depth 0, so nine levels are checked in all. A deeper one is counted and returned
  // without nodes, which callers can still hold and walk: lookups in it find nothing.
  if (depth > 8) {
    problem(where, "patchers nested more than 8 deep (does a pfft~ load its own patcher?)");
    return level;
  }
  const Place place{container, folder, depth};
  // All boxes come before the first cord, since a cord may name a box that stands later in the
  // file, and the messages need the objects created and the inner levels built.
  for (const PatcherBox& box : patcher.boxes) check_box(*level, box, place);
  check_cords(*level);
  follow_messages(*level);
  return level;
}

void PatcherCheck::check_box(Level& level, const PatcherBox& box, const Place& place) {
  ++counts_.boxes;
  const std::string here = level.where + ": " + quoted(box);
  // The first box with an id keeps the node. A second one is reported and not checked further, as
  // cords could not tell the two apart.
  if (!level.nodes.emplace(box.id, Level::Node{}).second) {
    problem(here, "a second box with the id " + box.id);
    return;
  }
  level.nodes[box.id].box = &box;
  const std::string cls = box.class_name();
  // Each of the four branches must fill the node's counts before it returns true, because
  // compare_counts below dereferences them without asking.
  bool known = false;
  if (box.maxclass == "newobj" && cls.rfind("kiv.", 0) == 0)
    known = create_object(level, box, here, place.container);
  else if (box.maxclass == "newobj" && cls == "pfft~")
    known = load_pfft(level, box, here, place);
  else if (box.maxclass == "newobj" && cls == "p")
    known = open_subpatcher(level, box, here, place);
  else
    known = count_host_box(level, box, here, place.container);
  if (known) compare_counts(box, *level.nodes[box.id].counts, here);
}

bool PatcherCheck::create_object(Level& level, const PatcherBox& box, const std::string& here,
                                 const host::Container* container) {
  Level::Node& node = level.nodes[box.id];
  const std::string cls = box.class_name();
  const registry::ClassEntry* entry = registry::find_class(cls);
  if (entry && !entry->box_attributes)
    for (const std::string& w : box.arguments())
      if (w.size() > 1 && w[0] == '@')
        problem(here, cls + " ignores the attribute settings typed into its box (" + w +
                          "): send them as messages");
  // Empties the console first, so that the errors read after create belong to this box and not to
  // an earlier one.
  host_.take_console();
  t_object* object = host_.create(box.text, container);
  std::string errors;
  for (const auto& line : host_.take_console())
    if (line.kind == host::ConsoleLine::Kind::kError)
      errors += (errors.empty() ? "" : "; ") + line.source + ": " + line.text;
  if (!object) {
    problem(here, "does not create" + (errors.empty() ? "" : " (" + errors + ")"));
    return false;
  }
  // An object can exist and still have complained, about an argument for instance. That is
  // reported, but the object is kept and checked like the others.
  if (!errors.empty()) problem(here, errors);
  for (const std::string& line : analysis::attribute_value_warnings(host_, object, box.text, {}))
    problem(here, line);
  // This list is what gets the object destroyed with the level; the pointer in the node is only
  // for lookups.
  level.objects.push_back(object);
  node.object = object;
  ++counts_.objects;
  ++counts_.classes[cls];
  // The counts come from the live object, so they reflect the arguments in its box text. Outlet
  // types are reduced to signal or not, which is all that compare_counts tells apart.
  BoxCounts counts{host_.inlet_count(object), host_.outlet_count(object), {}};
  for (int k = 0; k < counts.outlets; ++k)
    counts.outlet_types.push_back(host_.outlet_is_signal(object, k) ? "signal" : "");
  node.counts = counts;
  if (!container && entry && entry->kind == registry::ClassKind::kSignal &&
      !entry->analysis.outside_container)
    problem(here, cls + " is not inside a pfft~: it reads no spectral frames there");
  return true;
}

namespace {

// What a pfft~ box has: an inlet at least, and the inlets and outlets its
// patcher's fftin~, in, fftout~ and out boxes number. None when one of them
// numbers more than any box can have; the box is named in why.
std::optional<BoxCounts> pfft_counts(const Patcher& loaded, std::string& why) {
  // "in 1", "in 3" and "fftout~ 2" give three inlets and two outlets. Numbers skipped in between
  // still count, and a skipped outlet keeps an empty type.
  BoxCounts counts{1, 0, {}};
  for (const PatcherBox& b : loaded.boxes) {
    const std::string c = b.class_name();
    if (c != "fftin~" && c != "in" && c != "fftout~" && c != "out") continue;
    const int k = index_argument(b);
    // Must come before the resize below: the number is text from a file, and one in the billions
    // would otherwise ask for that many strings.
    if (k > kMaxBoxIndex) {
      why = quoted(b) + " numbers an " + (c == "fftin~" || c == "in" ? "inlet" : "outlet") +
            " beyond " + std::to_string(kMaxBoxIndex) + ", more than a box can have";
      return std::nullopt;
    }
    if (c == "fftin~" || c == "in") counts.inlets = std::max(counts.inlets, k);
    if (c == "fftout~" || c == "out") {
      if (k > counts.outlets) {
        counts.outlets = k;
        counts.outlet_types.resize(static_cast<std::size_t>(k));
      }
      if (k >= 1)
        counts.outlet_types[static_cast<std::size_t>(k - 1)] = c == "fftout~" ? "signal" : "";
    }
  }
  return counts;
}

// A pfft~'s name that stays inside the folders it is looked for in: no
// root, no drive, and no ".." that climbs out.
bool stays_inside(const std::string& file_name) {
  const std::filesystem::path p(file_name);
  // Joining a folder with an absolute path yields the absolute path alone, so such a name would
  // leave the folder altogether.
  if (p.has_root_name() || p.has_root_directory()) return false;
  int depth = 0;
  // Normalizing first resolves each ".." that has a folder before it: "sub/../x" becomes "x" and
  // passes, while "a/../../x" becomes "../x", takes depth to -1 and is refused.
  for (const auto& part : p.lexically_normal()) {
    if (part == "..") {
      if (--depth < 0) return false;
    } else if (part != "." && !part.empty()) {
      ++depth;
    }
  }
  return true;
}

}  // namespace

std::optional<std::filesystem::path> PatcherCheck::find_patcher(
    const std::string& file_name, const std::filesystem::path& folder) const {
  // The order matters: a patcher beside the one that loads it wins over one of the same name on
  // the search path.
  std::vector<std::filesystem::path> folders{folder};
  folders.insert(folders.end(), search_.begin(), search_.end());
  for (const auto& f : folders) {
    std::error_code ec;
    // An empty folder is skipped, since joining it would look in the working folder without anyone
    // having asked for that. Errors from the file system count as not found.
    if (!f.empty() && std::filesystem::is_regular_file(f / file_name, ec)) return f / file_name;
  }
  return std::nullopt;
}

bool PatcherCheck::load_pfft(Level& level, const PatcherBox& box, const std::string& here,
                             const Place& place) {
  Level::Node& node = level.nodes[box.id];
  const auto args = box.arguments();
  if (args.empty()) {
    problem(here, "pfft~ names no patcher");
    return false;
  }
  const std::string name = args[0];
  // Used when the box gives no sizes; from_chars also leaves them as they are when a word does not
  // start with a number.
  int fft = 512, overlap = 2;
  if (args.size() > 1) std::from_chars(args[1].data(), args[1].data() + args[1].size(), fft);
  if (args.size() > 2) std::from_chars(args[2].data(), args[2].data() + args[2].size(), overlap);
  // fft & (fft - 1) is 0 only for powers of two: 1024 & 1023 is 0, but 1000 & 999 is 992. The
  // bounds on overlap keep the division for the container below from dividing by zero and its
  // result from falling under 1.
  if (fft < 16 || fft > 65536 || (fft & (fft - 1)) != 0 || overlap < 1 || overlap > fft) {
    problem(here, "FFT size " + std::to_string(fft) + " and overlap " + std::to_string(overlap) +
                      " are not a pfft~'s");
    return false;
  }
  // The length is tested first because size() - 7 would wrap around for shorter names. A name that
  // is nothing but the extension gets a second one.
  const std::string file_name =
      name.size() > 7 && name.substr(name.size() - 7) == ".maxpat" ? name : name + ".maxpat";
  if (!stays_inside(file_name)) {
    problem(here, "its patcher " + file_name +
                      " lies outside the folders patchers are looked for in: not loaded");
    return false;
  }
  const std::optional<std::filesystem::path> found = find_patcher(file_name, place.folder);
  if (!found) {
    problem(here, "its patcher " + file_name + " is not in the package");
    return false;
  }
  const std::filesystem::path id = identity(*found);
  // Only the files on the way down to this box are compared, so two boxes may load the same
  // patcher side by side; loading it inside itself is the cycle.
  if (std::find(loading_.begin(), loading_.end(), id) != loading_.end()) {
    problem(here, "its patcher " + file_name + " is already being loaded: a cycle, not followed");
    return false;
  }
  // Nesting alone is limited by depth, but several pfft~ boxes in each patcher multiply. The 257th
  // load is reported and lifts loads_ past the limit, so that the later ones return silently and
  // the problem is listed once.
  if (loads_ == kMaxLoads) {
    problem(here, "more than " + std::to_string(kMaxLoads) +
                      " pfft~ patchers loaded for one file: this one and those after it are "
                      "not followed");
    ++loads_;
    return false;
  }
  if (loads_ > kMaxLoads) return false;
  ++loads_;
  try {
    // The node keeps the patcher, because the level built below holds pointers into it for as long
    // as it lives.
    node.loaded = std::make_shared<Patcher>(read_patcher(*found));
  } catch (const Failure& f) {
    problem(here, f.what());
    return false;
  }
  std::string why;
  const std::optional<BoxCounts> counts = pfft_counts(*node.loaded, why);
  if (!counts) {
    problem(here, "its patcher " + file_name + ": " + why);
    return false;
  }
  ++counts_.pfft_loads;
  node.counts = *counts;
  auto inner_container = std::make_unique<host::Container>(fft, fft / overlap);
  // Pushed just for the time the patcher's own boxes are checked, then popped so that boxes beside
  // this one may load it again.
  loading_.push_back(id);
  node.inner = check_level(*node.loaded, level.where + " > " + file_name, inner_container.get(),
                           found->parent_path(), place.depth + 1);
  loading_.pop_back();
  // Moving the unique_ptr does not move the container, so pointers to it given out during
  // check_level stay good. From here on the level keeps it alive for its objects.
  node.inner->own_container = std::move(inner_container);
  return true;
}

bool PatcherCheck::open_subpatcher(Level& level, const PatcherBox& box, const std::string& here,
                                   const Place& place) {
  Level::Node& node = level.nodes[box.id];
  if (!box.inner) {
    problem(here, "a subpatcher box without its patcher");
    return false;
  }
  // Unlike a pfft~, a subpatcher may have no inlets at all. Its inlet and outlet boxes are
  // counted, not numbered by an argument.
  BoxCounts counts{0, 0, {}};
  for (const PatcherBox& b : box.inner->boxes) {
    if (b.class_name() == "inlet") ++counts.inlets;
    if (b.class_name() == "outlet") {
      ++counts.outlets;
      counts.outlet_types.emplace_back("");
    }
  }
  node.counts = counts;
  const auto args = box.arguments();
  // A subpatcher is part of the same file: it keeps the container and folder of the level around
  // it, and only the depth grows.
  node.inner = check_level(*box.inner, level.where + " > p " + (args.empty() ? "" : args[0]),
                           place.container, place.folder, place.depth + 1);
  return true;
}

bool PatcherCheck::count_host_box(Level& level, const PatcherBox& box, const std::string& here,
                                  const host::Container* container) {
  Level::Node& node = level.nodes[box.id];
  const std::string cls = box.class_name();
  node.counts = host_box_counts(box.maxclass, box.text);
  if (!node.counts) {
    problem(here, "\"" + cls + "\" is not a class the check knows");
    return false;
  }
  ++counts_.host_boxes;
  if ((cls == "fftin~" || cls == "fftout~") && !container)
    problem(here, cls + " works only in a patcher loaded by pfft~");
  return true;
}

void PatcherCheck::compare_counts(const PatcherBox& box, const BoxCounts& c,
                                  const std::string& here) {
  if (box.numinlets != c.inlets)
    problem(here, "numinlets " + std::to_string(box.numinlets) + ", the box has " +
                      std::to_string(c.inlets));
  if (box.numoutlets != c.outlets)
    problem(here, "numoutlets " + std::to_string(box.numoutlets) + ", the box has " +
                      std::to_string(c.outlets));
  if (box.outlettype.size() != static_cast<std::size_t>(box.numoutlets) && box.numoutlets > 0)
    problem(here, "outlettype names " + std::to_string(box.outlettype.size()) +
                      " outlets for numoutlets " + std::to_string(box.numoutlets));
  // The two lists can differ in length, which is reported above; only outlets named in both are
  // compared. Types other than signal are treated as equal, so "int" against "" is no problem.
  const std::size_t n = std::min(box.outlettype.size(), c.outlet_types.size());
  for (std::size_t k = 0; k < n; ++k)
    if (is_signal(box.outlettype[k]) != is_signal(c.outlet_types[k]))
      problem(here, "outlet " + std::to_string(k) + " is typed \"" + box.outlettype[k] +
                        "\", but it " +
                        (is_signal(c.outlet_types[k]) ? "is a signal outlet"
                                                      : "sends messages, not a signal"));
}

void PatcherCheck::check_cords(Level& level) {
  // Patch cords: both ends exist, indices within the boxes' counts.
  for (const PatchLine& line : level.patcher->lines) {
    ++counts_.lines;
    const std::string cord = level.where + ": patch cord " + line.source + " " +
                             std::to_string(line.outlet) + " -> " + line.destination + " " +
                             std::to_string(line.inlet);
    const Level::Node* from = level.node(line.source);
    const Level::Node* to = level.node(line.destination);
    // One problem per cord: the source is named when it is missing, even if the destination is
    // missing too. Without both ends there are no counts to compare, so the cord is left at that.
    if (!from || !to) {
      problem(cord, std::string("no box ") + (from ? line.destination : line.source));
      continue;
    }
    // The true counts are preferred. For a box that could not be worked out, the declared ones are
    // used, so that one unknown box does not bring a problem for each of its cords.
    const int outlets = from->counts ? from->counts->outlets : from->box->numoutlets;
    const int inlets = to->counts ? to->counts->inlets : to->box->numinlets;
    if (line.outlet >= outlets)
      problem(cord, "outlet " + std::to_string(line.outlet) + " of " + quoted(*from->box) +
                        ", which has " + std::to_string(outlets));
    if (line.inlet >= inlets)
      problem(cord, "inlet " + std::to_string(line.inlet) + " of " + quoted(*to->box) +
                        ", which has " + std::to_string(inlets));
  }
}

namespace {

// What a message box, a number box, a toggle, a button or a loadbang sends
// from its left outlet: selector and whole message, one for each of a
// message box's segments.
std::vector<std::pair<std::string, std::string>> sent_messages(const PatcherBox& box) {
  std::vector<std::pair<std::string, std::string>> messages;
  if (box.maxclass == "message") {
    for (const std::string& segment : message_segments(box.text)) {
      auto words = box_words(segment);
      if (words.empty()) continue;
      std::string text;
      for (std::string& w : words) {
        // "freq $1" becomes "freq 0", sent with selector freq; "$1 $2" becomes "0 0", a list. A
        // lone "$" is left as it is.
        if (w.size() > 1 && w[0] == '$') w = "0";  // an argument: a number
        text += (text.empty() ? "" : " ") + w;
      }
      const auto atoms = host::parse_atoms(text);
      std::string selector;
      // The selector follows the first atom: a symbol is its own selector, several atoms led by a
      // number make a list, and a single number is int or float, as 440 and 0.5 are.
      if (atoms[0].a_type == A_SYM)
        selector = atoms[0].a_w.w_sym->s_name;
      else if (atoms.size() > 1)
        selector = "list";
      else
        selector = atoms[0].a_type == A_LONG ? "int" : "float";
      messages.emplace_back(selector, text);
    }
  } else if (box.maxclass == "number" || box.maxclass == "toggle") {
    messages.emplace_back("int", "0");
  } else if (box.maxclass == "flonum") {
    messages.emplace_back("float", "0.5");
  } else if (box.maxclass == "button" || box.class_name() == "loadbang") {
    messages.emplace_back("bang", "bang");
  }
  return messages;
}

}  // namespace

void PatcherCheck::follow_messages(Level& level) {
  // What message boxes, attruis and the other senders send from their
  // left outlet, followed to the collection's objects.
  const Patcher& patcher = *level.patcher;
  for (const PatcherBox& box : patcher.boxes) {
    const Level::Node* node = level.node(box.id);
    // Skips a box whose id was already taken. The node belongs to the first box with that id, and
    // cords are matched by id, so its messages would be sent from the wrong box.
    if (!node || node->box != &box) continue;
    const std::string from = level.where + ": " + quoted(box);
    if (box.maxclass == "attrui") {
      check_attrui(level, box, from);
      continue;
    }
    for (const auto& [selector, message] : sent_messages(box)) {
      // A fresh set for each message: the cords of one message share it, while the next segment of
      // the same box may go to the same places again.
      Reached reached;
      for (const PatchLine& line : patcher.lines)
        if (line.source == box.id && line.outlet == 0)
          deliver(level, line, selector, message, from, 0, reached);
    }
  }
}

void PatcherCheck::check_attrui(Level& level, const PatcherBox& box, const std::string& from) {
  bool wired = false;
  for (const PatchLine& line : level.patcher->lines) {
    if (line.source != box.id || line.outlet != 0) continue;
    // Set before the destination is looked up, so a cord to a missing box, which check_cords
    // reports, does not also bring the problem of an unwired attrui.
    wired = true;
    const Level::Node* to = level.node(line.destination);
    if (!to) continue;
    if (to->object) {
      ++counts_.attruis;
      const auto info = host_.class_info(host_.class_name(to->object));
      bool found = false;
      for (const auto& a : info->attributes)
        found = found || (a.name == box.attr && a.property("invisible") != "1");
      if (!found)
        problem(from, host_.class_name(to->object) + " has no attribute \"" + box.attr + "\"");
    } else if (to->box->class_name() == "pfft~") {
      problem(from,
              "an attrui shows the attributes of the box it is wired to, and pfft~ has "
              "no \"" +
                  box.attr + "\": put the attrui inside the pfft~'s patcher");
    }
  }
  if (!wired) problem(from, "the attrui is wired to no object");
}

void PatcherCheck::deliver(Level& level, const PatchLine& line, const std::string& selector,
                           const std::string& message, const std::string& from, int depth,
                           Reached& reached) {
  Level::Node* to = level.node(line.destination);
  if (!to || depth > 8) return;
  // The level is part of the key because ids are unique only within one patcher. This also ends
  // the walk when several cords lead to the same inlet.
  if (!reached.emplace(&level, line.destination, line.inlet).second) return;
  const std::string what = "\"" + message + "\"";
  if (to->object) {
    const std::string name = host_.class_name(to->object);
    if (line.inlet > 0) {
      problem(from, "sends " + what + " to inlet " + std::to_string(line.inlet) + " of " + name +
                        ", which takes signals only");
      return;
    }
    ++counts_.messages;
    // The message text still starts with its selector. For "freq 0" the first atom is removed and
    // freq is sent with 0 alone; list, int and float go out with all their atoms, and a bang with
    // none.
    auto atoms = host::parse_atoms(message);
    if (selector != "list" && selector != "int" && selector != "float" && !atoms.empty())
      atoms.erase(atoms.begin());
    if (selector == "bang") atoms.clear();
    // Drained before the send, so that errors read afterwards come from this message. An object
    // may accept a message and still print an error, so both signs are looked at.
    host_.take_console();
    const bool delivered = host_.send(to->object, selector, atoms);
    std::string why;
    for (const auto& l : host_.take_console())
      if (l.kind == host::ConsoleLine::Kind::kError) why += (why.empty() ? "" : "; ") + l.text;
    if (!delivered || !why.empty())
      problem(from, "sends " + what + " to " + name + ": " +
                        (why.empty() ? std::string("not delivered") : why));
    return;
  }
  // The walk ends at boxes without an inner level, such as the host's own objects and a
  // subpatcher's outlet: what they would pass on is not followed.
  if (!to->inner) return;
  const std::string cls = to->box->class_name();
  std::vector<const PatcherBox*> entries;
  if (cls == "pfft~") {
    // Cords count inlets from 0 and "in" boxes from 1, so a cord into inlet 1 arrives at "in 2".
    // Every box with that number passes the message on. An inlet served by fftin~ alone takes no
    // messages and is reported.
    for (const PatcherBox& b : to->inner->patcher->boxes)
      if (b.class_name() == "in" && index_argument(b) == line.inlet + 1) entries.push_back(&b);
    if (entries.empty()) {
      problem(from, "sends " + what + " into inlet " + std::to_string(line.inlet) + " of " +
                        quoted(*to->box) + ", whose patcher has no \"in " +
                        std::to_string(line.inlet + 1) + "\" to take it");
      return;
    }
  } else if (cls == "p") {
    std::vector<const PatcherBox*> inlets;
    for (const PatcherBox& b : to->inner->patcher->boxes)
      if (b.class_name() == "inlet") inlets.push_back(&b);
    // Inlets of a subpatcher are numbered by position from left to right, whatever their order in
    // the file: boxes at x 200 and x 50 are inlets 1 and 0. Boxes at the same x keep their file
    // order.
    std::stable_sort(inlets.begin(), inlets.end(),
                     [](const PatcherBox* a, const PatcherBox* b) { return a->x < b->x; });
    if (static_cast<std::size_t>(line.inlet) < inlets.size())
      entries.push_back(inlets[static_cast<std::size_t>(line.inlet)]);
  }
  // Goes on inside the inner level from the outlet of each entry box. The sender's name in from is
  // passed along unchanged, so a problem found deep inside still names the box that sent the
  // message.
  for (const PatcherBox* entry : entries)
    for (const PatchLine& inner : to->inner->patcher->lines)
      if (inner.source == entry->id && inner.outlet == 0)
        deliver(*to->inner, inner, selector, message, from, depth + 1, reached);
}

}  // namespace kiv::tool::package
