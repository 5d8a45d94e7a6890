// The registry of the collection: one row per class, everything the
// program, the Python module and the tests know of a class beyond what its
// plug-in registers with the host. Its kind; how kiv analyze runs it and
// lays out its columns (their base name and count, what a message object is
// fed and from which class, where it stands in the default chain, what the
// picture draws from it); whether the object applies the attribute settings
// typed into its box; and what the class is for a user: a one-line summary,
// a description, its inlets, outlets and attributes in words, the oddities a
// user meets, example messages, and how its help patcher shows it. kiv
// info, the reference pages, the help patchers and the READMEs' tables are
// made from it (types, labels, defaults and ranges of the attributes come
// from what the plug-in registers with the host, not from here);
// registry/classes.json is its generated form for the readers that are not
// C++ (kiv_classes_json).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::registry {

enum class ClassKind { kSignal, kMessage };

// What the object gives, which decides how a patch shows it.
enum class ClassOutput {
  kFrameValue,  // one value per frame on each signal outlet
  kPerBin,      // one value per bin on its signal outlet
  kList,        // a list per frame, sent from the scheduler
  kMessage,     // the answer to a list (message objects)
};

// How many columns an object of the class fills in kiv analyze's table.
enum class ColumnCount {
  kOutlets,         // one per signal outlet: the base alone for one, else base_1 ...
                    // (base_NAME when `names` has one name per outlet)
  kBins,            // one per bin of the frame, written with --spectrum only
  kPeakPairs,       // freq_k and amp_k for each of the peaks `attribute` asks for
  kFixed,           // `count`, named base_1 ... (or the base alone for 1)
  kNamed,           // one per name of `names`
  kAttributeValue,  // as many as the number `attribute` holds
  kAttributeGaps,   // one fewer than the values of `attribute` (bands between edges)
  kSourceWidth,     // as many as the columns of the object its lists come from
};

// What kiv analyze hands a message object from the lists of the frame.
enum class Feed {
  kNone,            // a signal object: it runs inside the container
  kPeakPairs,       // the peaks found, as frequency/amplitude pairs
  kStrongestPeaks,  // the frequencies of the strongest peaks, rising
  kPeakAmplitudes,  // the amplitudes of the peaks found
  kLogBands,        // the logarithms of the band values over a floor
  kRecentPitches,   // the pitches of the last frames, while each had one
};

// What kiv analyze's picture draws from the first object of the class.
enum class Picture {
  kNone,
  kSpectrum,  // the per-bin power, as a spectrogram
  kPitch,     // a MIDI pitch, shown in Hz while its amplitude is above 0
  kMelBands,  // the band list
  kRolloff,
  kFlux,
  kSpread,
  kSkewness,
  kKurtosis,
  kCentroid,
};
inline constexpr int kPictureCount = static_cast<int>(Picture::kCentroid) + 1;

// A column of kiv analyze's table in words.
struct ColumnText {
  // The column's name after the base and "_", without its number: "min",
  // "freq"; empty for the base alone and for numbered columns.
  std::string_view suffix;
  std::string_view unit;  // "Hz", "Hz²", "MIDI", "s"; empty for a pure number
  std::string_view description;
};

struct AnalysisFacts {
  ColumnCount columns = ColumnCount::kOutlets;
  int count = 0;                              // kFixed
  std::string_view attribute{};               // kPeakPairs, kAttributeValue, kAttributeGaps
  std::span<const std::string_view> names{};  // kOutlets, kNamed
  Feed feed = Feed::kNone;
  std::string_view source{};  // the class whose lists it is fed
  Picture picture = Picture::kNone;
  // Its place in the default chain (1 first), 0 when it is not in it, and
  // the box arguments it gets there.
  int default_place = 0;
  std::string_view default_arguments{};
  // In the default chain this attribute follows the level of each frame
  // (kiv.freqpeak~'s threshold); empty for none.
  std::string_view level_attribute{};
  bool peaks_container = false;    // runs in the peaks' container (--pitch-fft)
  bool outside_container = false;  // works outside a pfft~ too
  // Its columns in words, one per suffix it makes.
  std::span<const ColumnText> column_texts{};
};

// How a help patcher shows the object, where the general rule does not say
// it all.
struct HelpFacts {
  std::string_view arguments{};  // box arguments of the attributes tab's object
  double list_top = 100.0;       // the top of a list's multislider
  // The comment beside what each outlet gives; empty: the outlet's digest.
  std::span<const std::string_view> answers{};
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
  std::string_view column_base;  // "flux": kiv analyze's columns are named after it
  bool box_attributes;           // applies "@name value" box arguments
  std::string_view summary;
  ClassOutput output = ClassOutput::kFrameValue;
  AnalysisFacts analysis{};
  std::string_view description{};  // what the object computes, a few sentences
  std::span<const PortText> inlets{};
  std::span<const PortText> outlets{};
  std::span<const PortText> attributes{};        // every attribute but the hidden "splash"
  std::span<const std::string_view> notes{};     // what a user may not expect
  std::span<const std::string_view> examples{};  // messages a patch sends it
  std::span<const std::string_view> see_also{};
  HelpFacts help{};
};

// In the order of the collection's index.
std::span<const ClassEntry> collection();
const ClassEntry* find_class(std::string_view name);
// The default chain of kiv analyze: the classes that are in it, in its order.
std::vector<const ClassEntry*> default_chain();
// The words of a column of the class, from the column's name after the
// base and "_" ("freq_3", "min", "7"; empty for the base alone), or null.
const ColumnText* column_text(const ClassEntry& entry, std::string_view suffix);
// A column's description with its number put in ("peak 3", "bin 6"), or,
// without one, the number's letter ("peak k", "bin k − 1").
std::string column_description(const ColumnText& text, std::optional<int> number);
// The name of the columns a column text stands for, their number as k:
// "spread", "ampstats_min", "mel_k", "freqpeak_freq_k".
std::string column_pattern(const ClassEntry& entry, const ColumnText& text);
// The columns of kiv analyze's table with the default set, in its order,
// by the object that makes them: its box in the default chain and where
// it runs (both empty for the table's own columns, "frame" and "time"),
// then each column's name (k for its number), unit and description.
struct ColumnGroup {
  std::string box, where;
  struct Column {
    std::string name, unit, description;
  };
  std::vector<Column> columns;
};
std::vector<ColumnGroup> column_reference();
// The words of the table's own columns, "frame" and "time", and of the
// default chain's voicing columns, "voiced" and "pitch_confidence", or null.
const ColumnText* frame_column_text(std::string_view name);
// Those words, "frame" and "time", in table order.
std::span<const ColumnText> frame_column_texts();
// The words of the voicing columns, which follow kiv.fund's in the default
// chain.
std::span<const ColumnText> voicing_column_texts();
// What a class's reference page sends a reader to: its own list (the
// classes first), the classes it takes lists from or gives lists to, and,
// when that names no class of the collection, its neighbours of the same
// kind of output in the collection's order; the host's classes last.
std::vector<std::string_view> see_also(const ClassEntry& entry);
// The words of an attribute, or null.
const PortText* attribute_text(const ClassEntry& entry, std::string_view name);

}  // namespace kiv::registry
