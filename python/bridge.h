// What the Python module asks of the kiv program's library, in plain C++
// types: the host's own headers and Python's cannot meet in one file (both
// declare a struct _object).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kiv::python {

// The settings of kiv analyze.
struct Settings {
  std::int32_t fft = 1024;
  std::int32_t pitch_fft = 4096;
  std::int32_t overlap = 4;
  std::string window = "hann";
  std::string input = "reim";
  std::optional<int> channel;
  std::vector<std::pair<std::string, std::vector<std::string>>> objects;  // box, messages
  bool spectrum = false;
  std::string package;
  std::optional<int> threads;  // the analysis's threads (kiv analyze --threads)
};

// A file (path), samples in memory (frames × channels, interleaved), or
// the demo sound (neither).
struct AnalyzeRequest {
  std::optional<std::string> path;
  std::optional<std::vector<double>> samples;
  int channels = 1;
  double sample_rate = 0.0;
  Settings settings;
  std::optional<std::string> output;  // the table file, written as kiv writes it
  std::string format;                 // "csv" or "json" with an output
  bool force = false;
  bool collect = true;  // keep every column
  // Called between blocks of samples, without the GIL; may throw
  // Interrupted to stop the analysis (its outputs are then not made).
  std::function<void()> between_blocks;
};

// Thrown by between_blocks: the caller has an exception of its own to raise.
struct Interrupted {};

// The table of an analysis in one block of memory, columns × frames in C
// order (each column's frames one after another), NaN for an empty cell:
// the block a NumPy array takes over, so that the table is held once. Made
// for the number of frames the sound's length gives, and moved in place
// when there are fewer or more.
class Table {
 public:
  Table() = default;
  ~Table();
  Table(Table&& other) noexcept;
  Table& operator=(Table&&) = delete;
  Table(const Table&) = delete;

  void reserve(std::size_t columns, std::size_t frames);
  void add_row(const double* values, const std::uint8_t* present, std::size_t columns);
  // Packs the columns together (frames as many as were added); the block is
  // then the caller's, to be released with std::free.
  double* release();
  std::size_t columns() const { return columns_; }
  std::size_t frames() const { return frames_; }

 private:
  void grow(std::size_t capacity);
  double* data_ = nullptr;
  std::size_t columns_ = 0, frames_ = 0, capacity_ = 0;
};

struct AnalyzeReply {
  std::vector<std::string> columns;
  Table table;
  std::string metadata_json;
  std::int64_t frames = 0;
  std::vector<std::string> remarks;
};

// Throws kiv::tool::Failure with kiv's message, or Interrupted.
AnalyzeReply analyze(AnalyzeRequest request);

// The module's outputs are written without a name where the file system
// can (the module has no signal handlers to remove a named one), else under
// temporary names of its own (".kiv-py-").
void use_module_files();

// Checks the settings, the package and the objects as an analysis does
// before it reads any sound (the chain is made once); returns the notes.
// Throws as analyze does.
std::vector<std::string> check(const Settings& settings);

struct Atom {
  enum class Kind { kFloat, kLong, kSymbol } kind = Kind::kFloat;
  double f = 0.0;
  long long l = 0;
  std::string s;
};

struct Sent {
  int outlet = 0;
  std::string selector;
  std::vector<Atom> atoms;
};

struct FramesReply {
  std::vector<std::string> notes;
  std::vector<std::string> console;  // posted while the object was set up
  struct Frame {
    std::vector<std::vector<double>> signals;
    std::vector<Sent> messages;
    std::vector<std::string> console;
  };
  std::vector<Frame> frames;
};

FramesReply frames(const std::string& box, const std::vector<std::vector<double>>& spectra,
                   double sample_rate, std::int32_t fft_size, std::optional<std::int32_t> hop,
                   const std::vector<std::string>& messages, const std::string& input,
                   const std::string& package);

struct SendReply {
  std::vector<std::string> notes;
  struct Answer {
    std::vector<Sent> messages;
    std::vector<std::string> console;
  };
  std::vector<Answer> answers;
};

SendReply send(const std::string& box, const std::vector<std::vector<Atom>>& lists,
               const std::vector<std::string>& messages, bool ints, const std::string& package);

struct ClassLine {
  std::string name, kind, summary;
  bool built = false;
};
std::vector<ClassLine> classes(const std::string& package);
std::string info(const std::string& name, const std::string& package);

// The sound files of a folder as kiv analyze takes them: (path, name below
// the folder without its extension). Throws Failure.
std::vector<std::pair<std::string, std::string>> sound_files(const std::string& folder,
                                                             bool recursive);

}  // namespace kiv::python
