// The eighteen classes of the collection as the program knows them: kind,
// the word its columns are named after, whether the object applies the
// attribute settings typed into its box, and what the class is for a user:
// a one-line summary, a description, its inlets, outlets and attributes in
// words, the oddities a user meets, and example messages. One row per class,
// read by kiv info, the reference pages, the help patchers and the READMEs'
// tables (types, labels, defaults and ranges of the attributes come from
// what the plug-in registers with the host, not from here).
#pragma once

#include <span>
#include <string_view>

namespace kiv::tool {

enum class ClassKind { kSignal, kMessage };

// What the object gives, which decides how a patch shows it.
enum class ClassOutput {
  kFrameValue,  // one value per frame on each signal outlet
  kPerBin,      // one value per bin on its signal outlet
  kList,        // a list per frame, sent from the scheduler
  kMessage,     // the answer to a list (message objects)
};

// An inlet, outlet or attribute in words.
struct PortText {
  std::string_view name;  // an attribute's name; empty for an inlet or outlet
  std::string_view digest;
  std::string_view description;
};

struct ClassEntry {
  std::string_view name;  // "kiv.flux~"
  ClassKind kind;
  std::string_view word;  // "flux": the base of its column names
  bool box_attributes;    // applies "@name value" box arguments
  std::string_view summary;
  ClassOutput output = ClassOutput::kFrameValue;
  std::string_view description{};  // what the object computes, a few sentences
  std::span<const PortText> inlets{};
  std::span<const PortText> outlets{};
  std::span<const PortText> attributes{};        // every attribute but the hidden "splash"
  std::span<const std::string_view> notes{};     // what a user may not expect
  std::span<const std::string_view> examples{};  // messages a patch sends it
  std::span<const std::string_view> see_also{};
};

// In the order of the collection's index.
std::span<const ClassEntry> collection();
const ClassEntry* find_class(std::string_view name);
// The words of an attribute, or null.
const PortText* attribute_text(const ClassEntry& entry, std::string_view name);

}  // namespace kiv::tool
