// The eighteen classes of the collection as the program knows them: kind,
// the word its columns are named after, whether the object applies the
// attribute settings typed into its box, and a one-line description.
#pragma once

#include <span>
#include <string_view>

namespace kiv::tool {

enum class ClassKind { kSignal, kMessage };

struct ClassEntry {
  std::string_view name;  // "kiv.flux~"
  ClassKind kind;
  std::string_view word;  // "flux": the base of its column names
  bool box_attributes;    // applies "@name value" box arguments
  std::string_view summary;
};

// In the order of the collection's index.
std::span<const ClassEntry> collection();
const ClassEntry* find_class(std::string_view name);

}  // namespace kiv::tool
