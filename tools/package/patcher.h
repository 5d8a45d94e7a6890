// The host's patchers (.maxpat, .maxhelp) as the check and the tests read
// them: JSON with a top-level "patcher" holding boxes and patch cords, and
// subpatchers ("p NAME") nested inside their boxes.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::tool::package {

struct Patcher;

struct PatcherBox {
  std::string id;        // "obj-3", unique in its patcher
  std::string maxclass;  // "newobj", "message", "comment", "attrui", ...
  std::string text;      // the box text of newobj, message and comment
  int numinlets = 0;
  int numoutlets = 0;
  std::vector<std::string> outlettype;  // one per outlet: "signal", "", "bang", ...
  std::string attr;                     // the attribute an attrui shows
  double x = 0.0, y = 0.0;              // patching_rect's left and top
  std::shared_ptr<Patcher> inner;       // the subpatcher of a "p NAME" box

  // The class a patch makes: the first word of a newobj box, else maxclass.
  std::string class_name() const;
  // The words after the class name of a newobj box.
  std::vector<std::string> arguments() const;
};

struct PatchLine {
  std::string source;
  int outlet = 0;
  std::string destination;
  int inlet = 0;
};

struct Patcher {
  std::vector<PatcherBox> boxes;
  std::vector<PatchLine> lines;
  const PatcherBox* find(std::string_view id) const;
};

// The words of a box text as the host splits it: separated by spaces,
// a word in double quotes kept whole, "\," an escaped comma.
std::vector<std::string> box_words(std::string_view text);

// The largest patcher file read (patchers are kilobytes to a few
// megabytes), and the deepest nesting of its objects and lists (each
// subpatcher adds four).
inline constexpr std::size_t kMaxPatcherBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxNesting = 512;

// Reads a patcher file; throws Failure (bad data, or input missing) with
// the file's name and what is wrong.
Patcher read_patcher(const std::filesystem::path& file);
// The same from the file's text; name is used in messages.
Patcher parse_patcher(std::string_view json_text, const std::string& name);

}  // namespace kiv::tool::package
