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

#include "frame_energy.h"
#include "frame_worker.h"
#include "host.h"
#include "pfft.h"

namespace kiv::tool {

// One object as the user gives it: its box text and the messages sent to it
// after creation, before the DSP set-up.
struct ObjectSpec {
  std::string box;
  std::vector<std::string> messages;
  // The default set's kiv.freqpeak~: its threshold is set before each frame
  // from the level of the frame's samples (see default_objects).
  bool threshold_follows_level = false;
};

// Where the peaks' container runs its frames when there is one: on the
// calling thread (kNone); on a thread of its own beside the main container
// (kOne); or so, with the transforms of its frames made ahead on a second
// thread (kTwo). The table is the same; kiv analyze takes it from its
// thread budget (budget.h).
enum class PitchThreads { kNone, kOne, kTwo };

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
  std::int32_t hop_size() const { return fft_size / overlap; }
  // True when a kiv.freqpeak~ is among the objects and its size differs.
  bool pitch_container() const;
};

// The default set: every object of the collection, in table order, with the
// settings chosen for recordings of instruments at any level (see the
// README): the threshold of its kiv.freqpeak~ follows each frame's level.
std::vector<ObjectSpec> default_objects(const AnalysisSettings& settings);

// The default chain's pitch settings, all tied to the level of a frame of
// the peaks' container: the amplitude of a sinusoid of the same energy over
// its N samples, √(2·Σx_j²/N). Scaling the input scales the level, so no
// pitch answer follows the recording's level.
// - kiv.freqpeak~'s threshold: the peak of a sinusoid kPeakBelowLevelDb below
//   the level, so that a partial is listed when it holds more than that
//   share of the frame's energy (the harmonics of a note, not its noise);
// - kiv.fund and kiv.virtfund get nothing from a frame none of whose peaks
//   reaches a sinusoid kTonalBelowLevelDb below the level (noise, or the tail
//   of a sound);
// - kiv.virtfund gets the kVirtfundPartials strongest peaks, those of them
//   at most kVirtfundBelowStrongestDb below the strongest and reaching
//   kTonalBelowLevelDb below the level.
inline constexpr double kPeakBelowLevelDb = 48.0;
inline constexpr double kTonalBelowLevelDb = 20.0;
inline constexpr std::size_t kVirtfundPartials = 3;
inline constexpr double kVirtfundBelowStrongestDb = 15.0;

// Peak heights against a frame's level: a sinusoid of amplitude a gives a
// spectral peak of magnitude a·N·gain/2 (gain: the window's mean), or its
// square, the power, with real/imaginary input; kiv.freqpeak~ compares
// those and lists √height ÷ (N/2) as the amplitude.
class PeakLevel {
 public:
  explicit PeakLevel(const AnalysisSettings& settings);
  // The peak height of a sinusoid db below the level of a frame of that
  // energy (Σ x_j² over its N samples).
  double height(double frame_energy, double db) const;
  // The same as a list amplitude.
  double list_amplitude(double frame_energy, double db) const;

 private:
  double size_;         // N, the peaks' FFT size
  double unit_height_;  // the peak magnitude of a sinusoid of amplitude 1
  bool power_;          // real/imaginary input: heights are powers
};

// The class whose lists a message object takes in the analysis (kiv.fund
// takes those of kiv.freqpeak~); null for signal objects.
const char* list_source(std::string_view class_name);

// What one frame gave, for the picture.
struct FrameView {
  std::span<const double> spectrum;  // kiv.energy~, N/2 bins; empty without it
  std::optional<double> pitch_hz;    // kiv.fund, when it found a pitch
  std::optional<double> rolloff_hz, flux, spread_hz2, skewness, kurtosis;
  std::span<const double> mel;  // kiv.mel~, when it sent bands
};

// A peak of a kiv.freqpeak~ list: its frequency and amplitude.
struct ListPeak {
  double freq, amp;
};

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
  std::int64_t frame_count(std::int64_t samples) const;

  // Runs the frames a block of audio completes. on_row(values, present,
  // view) is called once per frame.
  template <class OnRow>
  void process(std::span<const double> block, OnRow&& on_row) {
    const auto row = row_of(on_row);
    if (energy_) energy_->add(block);
    if (!pitch_pfft_) {
      while (!block.empty()) {
        block = block.subspan(pfft_->feed(block));
        run_ready(row);
      }
      return;
    }
    audio_.insert(audio_.end(), block.begin(), block.end());
    run_both(row);
  }
  template <class OnRow>
  void finish(OnRow&& on_row) {
    const auto row = row_of(on_row);
    if (!pitch_pfft_) {
      pfft_->end_of_input();
      return run_ready(row);
    }
    input_ended_ = true;
    run_both(row);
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
  // With a pitch container: runs frame i of both containers while the input
  // kept allows, then lets go of the samples both have taken.
  template <class Row>
  void run_both(Row&& row) {
    if (!pitch_thread_decided_) start_pitch_threads();
    if (!pitch_worker_) {
      while (feed_both()) {
        follow_level(pitch_pfft_->frames_done());
        const std::int64_t i = pfft_->run_frame();
        pitch_pfft_->run_frame();
        pitch_next_ += pitch_skip_;
        host_.run_clocks();
        row(i, pfft_->frame_time(i));
      }
    } else {
      // Frame i of the pitch container runs on the worker while frame i of
      // the main one runs here. Its kiv.freqpeak~ fills its list store and
      // arms its clock; the clocks run once both frames are done, and only
      // then may frame i + 1 overwrite the store: it is handed over (input
      // fed here, while the worker is idle) before the rest of row i is
      // made, and runs beside it and beside main frame i + 1.
      for (;;) {
        if (!pitch_posted_ && !hand_over_pitch_frame()) break;
        const std::int64_t i = pfft_->run_frame();
        pitch_worker_->wait();
        pitch_posted_ = false;
        if (!transform_worker_) pitch_next_ += pitch_skip_;
        host_.run_clocks();
        hand_over_pitch_frame();
        row(i, pfft_->frame_time(i));
        if (!pitch_posted_) break;
      }
    }
    drop_taken_input();
  }
  // Sets the threshold of the default kiv.freqpeak~ for frame i of its
  // container from the frame's energy, before the frame runs.
  void follow_level(std::int64_t i);
  void start_pitch_threads();
  // Hands the pitch frame of the main frame ready to the worker; false when
  // the input does not reach that far yet.
  bool hand_over_pitch_frame();
  // With transforms ahead: feeds the next pitch frame's input to twin_ and
  // hands its transform over; false when the input does not reach it yet.
  bool post_transform();
  void wait_transform();
  // The pitch frame on the worker: the spectrum made ahead through the
  // pitch container's chain.
  void run_pitch_spectrum();
  bool feed_main();
  bool feed_pitch(host::Pfft& pitch);
  bool feed_both() { return feed_main() && feed_pitch(*pitch_pfft_); }
  void drop_taken_input();
  void collect(std::int64_t index, double time);
  // The message objects' lists of the frame, whose peaks' frame had that
  // energy.
  void feed_message_objects(double frame_energy);
  void note_console();

  host::Host& host_;
  AnalysisSettings settings_;
  std::size_t pitch_slope_frames_;  // how many recent pitches kiv.slope takes
  std::unique_ptr<host::Pfft> pfft_;
  // The pitch container, or null when the peaks run in pfft_. Its frame i
  // covers the input from pitch_next_ as it was before that frame, which
  // starts at (N − P) / 2 (zeros before the input and after its end), so
  // that both frames i are centred on the same sample.
  std::unique_ptr<host::Pfft> pitch_pfft_;
  std::vector<double> audio_;     // the input not yet taken by both containers
  std::int64_t audio_start_ = 0;  // input position of audio_[0]
  std::int64_t main_next_ = 0;    // next input position pfft_ takes
  std::int64_t pitch_next_ = 0;   // next input position pitch_pfft_ takes
  std::int64_t pitch_skip_ = 0;   // input passed over between pitch frames (hop > P)
  bool input_ended_ = false;
  std::vector<double> zeros_;    // padding for the pitch container
  std::vector<ListPeak> peaks_;  // a frame's peaks, kept with their storage from frame to frame
  // The default kiv.freqpeak~, whose threshold follows the level of its
  // frames, and the energy of those frames; null without it.
  t_object* level_peaks_ = nullptr;
  std::unique_ptr<FrameEnergy> energy_;
  std::optional<PeakLevel> peak_level_;
  double frame_energy_[2] = {0.0, 0.0};  // of its last two frames, by parity
  std::vector<t_atom> threshold_atom_;
  // Runs pitch_pfft_'s frames, or null when they run on the calling thread
  // (decided at the first frame). While a frame is posted (pitch_posted_),
  // pitch_pfft_'s chain and its objects belong to the worker: nothing here
  // reads or feeds them until the worker is waited for.
  std::unique_ptr<FrameWorker> pitch_worker_;
  bool pitch_thread_decided_ = false;
  bool pitch_posted_ = false;
  // Transforms ahead: twin_, a container of the pitch container's sizes
  // without objects, takes the pitch input in its place and
  // transform_worker_ runs its frames, each into the spectra_ slot of the
  // frame's parity, one frame ahead of pitch_worker_, which runs the
  // objects of pitch_pfft_ on the slot. twin_ and the slot being made belong
  // to transform_worker_ while a transform is posted (transform_posted_);
  // the slot read to pitch_worker_ while its frame is posted.
  struct Spectrum {
    std::vector<double> re, im, magnitude;
  };
  std::unique_ptr<host::Pfft> twin_;
  std::unique_ptr<FrameWorker> transform_worker_;
  Spectrum spectra_[2];
  std::int64_t transformed_ = 0;  // pitch frames whose transform was handed over
  bool transform_posted_ = false;
  int transform_slot_ = 0, pitch_slot_ = 0;  // the slots of the frames posted
  std::vector<int> pitch_entries_;           // the chain indices of pitch_pfft_'s objects
  std::vector<std::unique_ptr<Node>> nodes_;
  std::vector<std::string> columns_;
  std::vector<double> values_;
  std::vector<std::uint8_t> present_;
  FrameView view_;
  std::vector<std::pair<std::string, std::int64_t>> console_;
};

}  // namespace kiv::tool
