// The commands of the kiv program. Each returns the program's exit code or
// throws Failure.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/analysis/analysis.h"
#include "tools/analysis/audio.h"
#include "tools/output/table.h"

namespace kiv::tool::cli {

struct AnalyzeOptions {
  std::vector<std::string> files;  // none: the demo sound; a folder: its sound files
  bool recursive = false;          // -r: a folder's subfolders too
  std::string output;              // -o FILE ("-" for standard output)
  std::string dir;                 // -d DIR
  std::string format;              // "csv", "json" or empty (from the output's extension)
  std::string plot;                // FILE.png, FILE.svg, or "png"/"svg" for one per input
  std::int32_t fft_size = 1024;
  std::int32_t pitch_fft_size = 4096;
  std::int32_t overlap = 4;
  std::string window = "hann";
  std::string input = "reim";
  std::optional<int> channel;
  bool spectrum = false;
  bool force = false;
  bool quiet = false;
  int jobs = 0;                // 0: one per core
  std::optional<int> threads;  // --threads: each analysis's share of threads
  std::vector<analysis::ObjectSpec> objects;
  std::string package;
};
int run_analyze(const AnalyzeOptions& options);

// The analysis settings of kiv analyze, checked, with the package found and
// the objects picked and made once (a wrong box text fails here, before any
// input is read). Throws Failure with the program's messages.
struct AnalyzeContext {
  std::filesystem::path package;
  analysis::AnalysisSettings settings;
  std::optional<int> channel;
  bool force = false;
  bool quiet = false;
  int analyses_at_once = 1;          // the files analysed in parallel, which share the CPUs
  int threads = 0;                   // each analysis's threads; 0: the processors shared among them
  std::vector<std::string> remarks;  // "note: ..." and "warning: ..." lines for the user
  // What the objects' columns mean at these settings, also in the JSON
  // metadata (analysis::settings_warnings).
  std::vector<std::string> warnings;
};
AnalyzeContext prepare_analyze(const AnalyzeOptions& options);

// One input of kiv analyze and where its results go.
struct AnalyzeJob {
  std::optional<std::filesystem::path> file;  // none: the demo sound
  std::string name;                           // for messages and output names
  std::optional<std::filesystem::path> data;  // none: standard output
  std::string format;                         // "csv", "json", or empty for no table
  std::optional<std::filesystem::path> plot;
  std::string plot_format;  // "png" or "svg"
};

// The metadata of the JSON table of one source.
output::Metadata table_metadata(const analysis::AudioSource& source, const AnalyzeContext& context,
                                std::int64_t frames);

struct AnalyzeOutcome {
  std::vector<std::string> columns;
  output::Metadata metadata;
  std::vector<std::string> remarks;  // lines for the user after the run
  bool ended_early = false;          // the file ended before its header said
};
// Receives every row of the table as it comes.
using RowSink =
    std::function<void(std::span<const double> values, std::span<const std::uint8_t> present)>;

// Analyses one source as kiv analyze does: the table (when the job has a
// format) and the picture are written whole or not at all, and every row
// also goes to sink when one is given. Throws Failure.
AnalyzeOutcome analyze_source(analysis::AudioSource& source, const AnalyzeJob& job,
                              const AnalyzeContext& context, bool show_progress,
                              const RowSink& sink);

struct FramesOptions {
  std::string class_name;
  std::vector<std::string> box_args;
  std::vector<std::string> messages;
  double sample_rate = 0.0;
  std::int32_t fft_size = 0;
  std::optional<std::int32_t> hop_size;
  std::string input = "amp";
  std::string package;
};
int run_frames(const FramesOptions& options);

// One signal object inside a container, run frame by frame as kiv frames
// runs it. The constructor checks the options, finds the package and makes
// the object (throws Failure); the host lives as long as the runner.
class FrameRunner {
 public:
  explicit FrameRunner(const FramesOptions& options);
  ~FrameRunner();
  FrameRunner(const FrameRunner&) = delete;
  FrameRunner& operator=(const FrameRunner&) = delete;

  // Remarks on the object as it was made.
  const std::vector<std::string>& notes() const { return notes_; }
  // Runs one frame: n amplitudes, or n real parts then n imaginary parts,
  // then the scheduler. where starts the message of a bad frame ("line 3: ").
  void run(std::span<const double> values, const std::string& where);
  // What the last frame gave: n values per signal outlet, and the messages.
  int signal_outlets() const;
  std::span<const double> output(int outlet) const;
  const std::vector<host::Message>& messages() const;
  // The console lines since the last call.
  std::vector<host::ConsoleLine> take_console();

 private:
  struct State;
  std::vector<std::string> notes_;
  std::unique_ptr<State> state_;
};

struct SendOptions {
  std::string class_name;
  std::vector<std::string> box_args;
  std::vector<std::string> messages;
  std::optional<std::vector<std::string>> atoms;  // the atoms after "--"
  bool ints = false;
  std::string package;
};
int run_send(const SendOptions& options);

// One message object, sent lists as kiv send sends them. The constructor
// checks the class, finds the package and makes the object (throws
// Failure); the host lives as long as the runner.
class SendRunner {
 public:
  explicit SendRunner(const SendOptions& options);
  ~SendRunner();
  SendRunner(const SendRunner&) = delete;
  SendRunner& operator=(const SendRunner&) = delete;

  const std::vector<std::string>& notes() const { return notes_; }
  // Sends one list; false when the host did not deliver it.
  bool send(std::span<const t_atom> atoms);
  // The messages the object sent for the last list.
  const std::vector<host::Message>& messages() const;
  std::vector<host::ConsoleLine> take_console();

 private:
  struct State;
  std::vector<std::string> notes_;
  std::unique_ptr<State> state_;
};

struct InfoOptions {
  std::string class_name;  // empty: every class
  std::string package;
  bool columns = false;  // --columns: the columns of kiv analyze's table
};
// The columns of kiv analyze's table with the default set, in words: each
// class's box in the default chain, then each of its columns with its unit
// and description; from the registry alone.
std::string columns_text();
int run_info(const InfoOptions& options);
// What kiv info prints.
std::string info_text(const InfoOptions& options);

struct CheckOptions {
  std::vector<std::string> files;  // none: every patcher of the package
  std::string package;
};
int run_check(const CheckOptions& options);

}  // namespace kiv::tool::cli
