// The peaks' container beside the main one, when the peaks' FFT size
// differs: its frame i is centred on the main container's frame i, both are
// fed from the same input, and its frames run on the calling thread or on
// threads of their own beside the main frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "host.h"
#include "pfft.h"
#include "tools/analysis/frame_worker.h"

namespace kiv::tool::analysis {

// Where the peaks' container runs its frames when there is one: on the
// calling thread (kNone); on a thread of its own beside the main container
// (kOne); or so, with the transforms of its frames made ahead on a second
// thread (kTwo). The table is the same; kiv analyze takes it from its
// thread budget (budget.h).
enum class PitchThreads { kNone, kOne, kTwo };

class PitchPipeline {
 public:
  // The peaks' container of pitch_fft_size beside main, with main's hop (a
  // hop longer than the peaks' window: each frame takes a whole window and
  // the samples between two windows are passed over), sample rate and
  // window. before_frame(i) is called before pitch frame i runs, on the
  // calling thread. Throws std::invalid_argument for sizes the container
  // does not take.
  PitchPipeline(host::Host& host, host::Pfft& main, std::int32_t pitch_fft_size,
                host::SpectralInput input, PitchThreads threads,
                std::function<void(std::int64_t)> before_frame);
  // A frame or transform still posted ends first (see stop()).
  ~PitchPipeline();
  PitchPipeline(const PitchPipeline&) = delete;
  PitchPipeline& operator=(const PitchPipeline&) = delete;

  host::Pfft& container() { return *pitch_; }
  // Adds a signal object to the peaks' container; its chain index.
  int add(t_object* object, host::SpectralInput input);
  void start() { pitch_->start(); }
  // Lets a frame or transform still posted (the row after it failed) end,
  // then stops the container.
  void stop();

  // Keeps a block of input until both containers have taken it.
  void add_input(std::span<const double> block) {
    audio_.insert(audio_.end(), block.begin(), block.end());
  }
  void end_of_input() { input_ended_ = true; }

  // Runs frame i of both containers while the input kept allows, runs the
  // clocks of each frame once both are done, then calls row(i, time); then
  // lets go of the samples both have taken.
  template <class Row>
  void run(Row&& row) {
    if (!threads_decided_) start_threads();
    if (!worker_) {
      while (feed_both()) {
        before_frame_(pitch_->frames_done());
        const std::int64_t i = main_.run_frame();
        pitch_->run_frame();
        pitch_next_ += pitch_skip_;
        host_.run_clocks();
        row(i, main_.frame_time(i));
      }
    } else {
      // Frame i of the pitch container runs on the worker while frame i of
      // the main one runs here. Its kiv.freqpeak~ fills its list store and
      // arms its clock; the clocks run once both frames are done, and only
      // then may frame i + 1 overwrite the store: it is handed over (input
      // fed here, while the worker is idle) before the rest of row i is
      // made, and runs beside it and beside main frame i + 1.
      for (;;) {
        if (!posted_ && !hand_over()) break;
        const std::int64_t i = main_.run_frame();
        worker_->wait();
        posted_ = false;
        if (!transform_worker_) pitch_next_ += pitch_skip_;
        host_.run_clocks();
        hand_over();
        row(i, main_.frame_time(i));
        if (!posted_) break;
      }
    }
    drop_taken_input();
  }

 private:
  // Decided at the first frame: the threads of the setting, or none when no
  // thread can be had.
  void start_threads();
  // Hands the pitch frame of the main frame ready to the worker; false when
  // the input does not reach that far yet.
  bool hand_over();
  // With transforms ahead: feeds the next pitch frame's input to twin_ and
  // hands its transform over; false when the input does not reach it yet.
  bool post_transform();
  void wait_transform();
  // The transform made ahead, on its worker, into its slot.
  void run_transform();
  // The pitch frame on the worker: the spectrum made ahead through the
  // pitch container's chain.
  void run_spectrum();
  bool feed_main();
  bool feed_pitch(host::Pfft& pitch);
  bool feed_both() { return feed_main() && feed_pitch(*pitch_); }
  void drop_taken_input();

  host::Host& host_;
  host::Pfft& main_;
  host::SpectralInput input_;
  PitchThreads threads_;
  std::function<void(std::int64_t)> before_frame_;
  // Frame i of pitch_ covers the input from pitch_next_ as it was before
  // that frame, which starts at (N − P) / 2 (zeros before the input and
  // after its end), so that both frames i are centred on the same sample.
  std::unique_ptr<host::Pfft> pitch_;
  std::vector<double> audio_;     // the input not yet taken by both containers
  std::int64_t audio_start_ = 0;  // input position of audio_[0]
  std::int64_t main_next_ = 0;    // next input position main_ takes
  std::int64_t pitch_next_ = 0;   // next input position pitch_ takes
  std::int64_t pitch_skip_ = 0;   // input passed over between pitch frames (hop > P)
  bool input_ended_ = false;
  std::vector<double> zeros_;  // padding
  std::vector<int> entries_;   // the chain indices of pitch_'s objects
  // Runs pitch_'s frames, or null when they run on the calling thread
  // (decided at the first frame). While a frame is posted (posted_),
  // pitch_'s chain and its objects belong to the worker: nothing here reads
  // or feeds them until the worker is waited for.
  std::unique_ptr<FrameWorker> worker_;
  bool threads_decided_ = false;
  bool posted_ = false;
  // Transforms ahead: twin_, a container of pitch_'s sizes without
  // objects, takes the pitch input in its place and transform_worker_ runs
  // its frames, each into the spectra_ slot of the frame's parity, one frame
  // ahead of worker_, which runs the objects of pitch_ on the slot. twin_
  // and the slot being made belong to transform_worker_ while a transform
  // is posted (transform_posted_); the slot read to worker_ while its frame
  // is posted.
  struct Spectrum {
    std::vector<double> re, im, magnitude;
  };
  std::unique_ptr<host::Pfft> twin_;
  std::unique_ptr<FrameWorker> transform_worker_;
  Spectrum spectra_[2];
  std::int64_t transformed_ = 0;  // pitch frames whose transform was handed over
  bool transform_posted_ = false;
  int transform_slot_ = 0, pitch_slot_ = 0;  // the slots of the frames posted
};

}  // namespace kiv::tool::analysis
