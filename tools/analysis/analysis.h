// The analysis of one sound: the collection's signal objects run inside the
// stand-in host's pfft~ on every frame, the message objects take the lists
// they send as a patch would pass them on, and each frame becomes one row
// of the table.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host.h"
#include "pfft.h"
#include "registry/classes.h"
#include "tools/analysis/frame_energy.h"
#include "tools/analysis/pitch_pipeline.h"
#include "tools/analysis/pitch_rules.h"

namespace kiv::tool::analysis {

// One object as the user gives it: its box text and the messages sent to it
// after creation, before the DSP set-up.
struct ObjectSpec {
  std::string box;
  std::vector<std::string> messages;
  // The default set's kiv.freqpeak~: its threshold is set before each frame
  // from the level of the frame's samples (see default_objects).
  bool threshold_follows_level = false;
};

struct AnalysisSettings {
  std::int32_t fft_size = 1024;
  // Every kiv.freqpeak~ runs in a container of its own FFT size, with the
  // same hop and frames centred on the same times; at fft_size, one
  // container holds them all.
  std::int32_t pitch_fft_size = 4096;
  std::int32_t overlap = 4;
  host::Window window = host::Window::kHann;
  host::SpectralInput input = host::SpectralInput::kRealImag;
  bool spectrum = false;  // write the per-bin power of kiv.energy~
  std::vector<ObjectSpec> objects;
  PitchThreads pitch_threads = PitchThreads::kNone;
  // With the peaks' threads: the main container's objects on the calling
  // thread or on one of their own.
  MainObjects main_objects = MainObjects::kHere;
  std::int32_t hop_size() const { return fft_size / overlap; }
  // True when a kiv.freqpeak~ is among the objects and its size differs.
  bool pitch_container() const;
};

// The default set: every object of the collection, in table order, with the
// settings chosen for recordings of instruments at any level (see the
// README): the threshold of its kiv.freqpeak~ follows each frame's level.
std::vector<ObjectSpec> default_objects(const AnalysisSettings& settings);

// The default chain's voicing, from kiv.fund's pitch f0 and the peaks of
// the frame: its pitch_confidence is the share of the frame's energy held by
// the peaks at harmonics of f0 (a peak at f counts for harmonic k =
// max(1, round(f / f0)) when |f − k·f0| is at most kHarmonicTolerance·k·f0
// and at most f0 / 4), at most 1, and 0 when kiv.fund gives no pitch; the
// frame is voiced when that share is kVoicedShare or more. The tolerance
// takes in the grid of whole semitones kiv.fund gives its pitch on, and a
// vibrato about it.
inline constexpr double kHarmonicTolerance = 0.045;
inline constexpr double kVoicedShare = 0.25;

// The class whose lists a message object takes in the analysis (kiv.fund
// takes those of kiv.freqpeak~); empty for signal objects.
std::string_view list_source(std::string_view class_name);

// What one frame gave, for the picture.
struct FrameView {
  std::span<const double> spectrum;  // kiv.energy~, N/2 bins; empty without it
  std::optional<double> pitch_hz;    // kiv.fund, when it found a pitch
  std::optional<bool> voiced;        // the default chain's voicing decision
  std::optional<double> rolloff_hz, centroid_hz, flux, spread_hz2, skewness, kurtosis;
  std::span<const double> mel;  // kiv.mel~, when it sent bands
};

// The share of a frame's energy held by the peaks at harmonics of f0_hz
// (see kHarmonicTolerance), unbounded; 0 for an f0 that is not positive.
double harmonic_share(std::span<const ListPeak> peaks, double f0_hz, const PeakLevel& level,
                      double frame_energy);

class Analysis {
 public:
  // Builds the chain; fails (usage) when an object cannot be made as given.
  // notes receives remarks for the user.
  Analysis(host::Host& host, const AnalysisSettings& settings, double sample_rate,
           std::vector<std::string>& notes);
  ~Analysis();
  Analysis(const Analysis&) = delete;
  Analysis& operator=(const Analysis&) = delete;

  // "frame", "time", then the columns of the objects in the order given.
  const std::vector<std::string>& columns() const { return columns_; }
  // Each column's unit and description, from the registry; null where it
  // has none.
  const std::vector<const registry::ColumnText*>& column_texts() const { return column_texts_; }
  // The number of columns of each object, in the order given.
  std::vector<std::size_t> object_widths() const;
  std::int64_t frame_count(std::int64_t samples) const;

  // Runs the frames a block of audio completes. on_row(values, present,
  // view) is called once per frame.
  template <class OnRow>
  void process(std::span<const double> block, OnRow&& on_row) {
    const auto row = row_of(on_row);
    if (energy_) energy_->add(block);
    if (!pitch_) {
      while (!block.empty()) {
        block = block.subspan(pfft_->feed(block));
        run_ready(row);
      }
      return;
    }
    pitch_->add_input(block);
    pitch_->run(row);
  }
  template <class OnRow>
  void finish(OnRow&& on_row) {
    const auto row = row_of(on_row);
    if (!pitch_) {
      pfft_->end_of_input();
      return run_ready(row);
    }
    pitch_->end_of_input();
    pitch_->run(row);
  }

  // What the objects posted while running, each distinct line once, with
  // the number of frames it came in.
  std::vector<std::pair<std::string, std::int64_t>> console_summary() const;

 private:
  struct Node;
  // Frame i's row, once the clocks of frame i have run.
  template <class OnRow>
  auto row_of(OnRow& on_row) {
    return [this, &on_row](std::int64_t i, double time) {
      collect(i, time);
      on_row(std::span<const double>(values_), std::span<const std::uint8_t>(present_), view_);
    };
  }
  // With one container: runs the frames its input completes.
  template <class Row>
  void run_ready(Row&& row) {
    while (pfft_->frame_ready()) {
      follow_level(pfft_->frames_done());
      const std::int64_t i = pfft_->run_frame();
      host_.run_clocks();
      row(i, pfft_->frame_time(i));
    }
  }
  // Sets the threshold of the default kiv.freqpeak~ for frame i of its
  // container from the frame's energy, before the frame runs.
  void follow_level(std::int64_t i);
  // The energy of frame i of the default kiv.freqpeak~'s container (0
  // without it), frame after frame; and its threshold set from a frame's
  // energy, on the thread that runs the frame.
  double level_energy(std::int64_t i);
  void set_level(double energy);
  // The containers; fails (usage) for sizes they do not take.
  void make_containers(double sample_rate);
  // The object of a spec in its container, with its sink and the node whose
  // lists it takes; fails (usage) when it cannot be made or its source is
  // missing.
  std::unique_ptr<Node> make_node(const ObjectSpec& spec, std::vector<std::string>& notes);
  // The objects made, in reverse, out of the host.
  void release_nodes();
  // The suffixes of a node's columns; none: one column named by the base.
  std::vector<std::string> column_suffixes(const Node& node);
  // Names the node's columns after its base, numbered from the second
  // object of the same base (seen counts them).
  void add_columns(Node& node, const std::vector<std::string>& subs,
                   std::vector<std::pair<std::string, int>>& seen);
  // A signal object's routine and output vectors, after the DSP set-up.
  void find_outputs(Node& node);
  // The row of frame index.
  void collect(std::int64_t index, double time);
  // The signal objects' cells and the lists sent in frame index.
  void collect_signal_objects(std::int64_t index);
  // The message objects' lists of the frame, whose peaks' frame had that
  // energy.
  void feed_message_objects(double frame_energy);
  // The list a message object is sent this frame, in node.atoms: its
  // length, 0 when it gets none.
  std::size_t message_input(Node& node, double tonal_floor);
  // The list of kiv.fund, kiv.virtfund or kiv.decrease from the peaks.
  std::size_t peak_input(Node& node, double tonal_floor);
  // Sends the node its list and takes its answer into the row.
  void send_input(Node& node, std::size_t count);
  // The default chain's voicing columns after kiv.fund's, when the node is
  // the kiv.fund fed by the level's kiv.freqpeak~.
  void add_voicing_columns(const Node& node);
  // The voicing of the frame, from kiv.fund's answer and its peaks.
  void set_voicing(double frame_energy);
  // The frame's picture values.
  void fill_view();
  void note_console();

  host::Host& host_;
  AnalysisSettings settings_;
  std::size_t pitch_slope_frames_;  // how many recent pitches kiv.slope takes
  std::unique_ptr<host::Pfft> pfft_;
  // The peaks' container beside pfft_, or null when the peaks run in it.
  std::unique_ptr<PitchPipeline> pitch_;
  std::vector<ListPeak> peaks_;  // a frame's peaks, kept with their storage from frame to frame
  // The default kiv.freqpeak~, whose threshold follows the level of its
  // frames, and the energy of those frames; null without it.
  t_object* level_peaks_ = nullptr;
  std::string_view level_attribute_;  // the attribute that follows the level
  std::unique_ptr<FrameEnergy> energy_;
  std::optional<PeakLevel> peak_level_;
  // Of its last two frames, by parity, with one container (the peaks'
  // container keeps each frame's with the frame).
  double frame_energy_[2] = {0.0, 0.0};
  std::vector<t_atom> threshold_atom_;
  // The kiv.fund whose pitch the voicing columns judge, and the first of
  // them; null without them.
  const Node* voicing_fund_ = nullptr;
  std::size_t voicing_column_ = 0;
  std::vector<std::unique_ptr<Node>> nodes_;
  std::vector<std::string> columns_;
  std::vector<const registry::ColumnText*> column_texts_;
  std::vector<double> values_;
  std::vector<std::uint8_t> present_;
  FrameView view_;
  std::vector<std::pair<std::string, std::int64_t>> console_;
};

}  // namespace kiv::tool::analysis
