// Writes the registry as JSON (registry/classes.json) for the readers that
// are not C++: the Python tests and the Windows check. With --check FILE,
// fails when FILE is not what it writes.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "registry/classes.h"

namespace {

using nlohmann::ordered_json;
using namespace kiv::registry;

const char* text(ClassKind kind) { return kind == ClassKind::kSignal ? "signal" : "message"; }

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// out a missing case. The return after it answers only a value outside the enumerators.
const char* text(ClassOutput output) {
  switch (output) {
    case ClassOutput::kFrameValue:
      return "frame value";
    case ClassOutput::kPerBin:
      return "per bin";
    case ClassOutput::kList:
      return "list";
    case ClassOutput::kMessage:
      return "message";
  }
  return "";
}

const char* text(ColumnCount count) {
  switch (count) {
    case ColumnCount::kOutlets:
      return "outlets";
    case ColumnCount::kBins:
      return "bins";
    case ColumnCount::kPeakPairs:
      return "peak pairs";
    case ColumnCount::kFixed:
      return "fixed";
    case ColumnCount::kNamed:
      return "named";
    case ColumnCount::kAttributeValue:
      return "attribute value";
    case ColumnCount::kAttributeGaps:
      return "attribute gaps";
    case ColumnCount::kSourceWidth:
      return "source width";
  }
  return "";
}

// A signal object's kNone becomes an empty string, so the "feed" key is present in every row.
const char* text(Feed feed) {
  switch (feed) {
    case Feed::kNone:
      return "";
    case Feed::kPeakPairs:
      return "peak pairs";
    case Feed::kStrongestPeaks:
      return "strongest peaks";
    case Feed::kPeakAmplitudes:
      return "peak amplitudes";
    case Feed::kLogBands:
      return "log bands";
    case Feed::kRecentPitches:
      return "recent pitches";
  }
  return "";
}

const char* text(Picture picture) {
  // Indexed by the enumerator's value, so the names must stay in the order of Picture: kFlux is 5
  // and picks "flux". The array's size comes from kCentroid, the last enumerator (9 + 1 = 10). A
  // name too many does not compile, but one too few leaves a null pointer at the end.
  constexpr const char* kNames[kPictureCount] = {"",         "spectrum", "pitch",  "mel bands",
                                                 "rolloff",  "flux",     "spread", "skewness",
                                                 "kurtosis", "centroid"};
  return kNames[static_cast<int>(picture)];
}

template <class Span>
ordered_json strings(const Span& items) {
  // Starting from an explicit array makes an empty span come out as [] and not as null.
  ordered_json a = ordered_json::array();
  for (const auto& item : items) a.push_back(std::string(item));
  return a;
}

// The ordered JSON type keeps keys in the order they are inserted. That order is part of the text
// --check compares, so moving a key below changes the result as much as changing a value.
std::string registry_json() {
  ordered_json classes = ordered_json::array();
  for (const ClassEntry& e : collection()) {
    const AnalysisFacts& f = e.analysis;
    ordered_json attributes = ordered_json::array();
    // Only the names go out; the digests and descriptions stay in the C++ registry.
    for (const PortText& a : e.attributes) attributes.push_back(std::string(a.name));
    // A braced list made up only of pairs that start with a string becomes a JSON object, so each
    // class adds one object to the array.
    classes.push_back({
        {"name", std::string(e.name)},
        {"kind", text(e.kind)},
        {"output", text(e.output)},
        {"box_attributes", e.box_attributes},
        {"attributes", attributes},
        {"examples", strings(e.examples)},
        {"column_base", std::string(e.column_base)},
        {"columns", text(f.columns)},
        {"count", f.count},
        {"column_attribute", std::string(f.attribute)},
        {"column_names", strings(f.names)},
        {"feed", text(f.feed)},
        {"source", std::string(f.source)},
        {"picture", text(f.picture)},
        {"default_place", f.default_place},
        {"default_arguments", std::string(f.default_arguments)},
        {"level_attribute", std::string(f.level_attribute)},
        {"peaks_container", f.peaks_container},
        {"outside_container", f.outside_container},
    });
  }
  return classes.dump(2) + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string json = registry_json();
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "--check" && argc == 3) {
    // Binary mode keeps line endings untranslated, so the comparison is byte for byte on Windows
    // too. A file that cannot be opened reads as empty and so counts as different.
    std::ifstream in(argv[2], std::ios::binary);
    const std::string committed{std::istreambuf_iterator<char>(in), {}};
    if (committed == json) return 0;
    std::cerr << argv[2] << " differs from the registry: run scripts/package-docs.sh\n";
    return 1;
  }
  if (argc == 2) {
    // Binary again, so that the file written here matches what --check later reads.
    std::ofstream out(argv[1], std::ios::binary);
    out << json;
    return out.good() ? 0 : 1;
  }
  std::cout << json;
  return 0;
}
