// The peaks' container beside the main one, when the peaks' FFT size
// differs: its frame i is centred on the main container's frame i, both are
// fed from the same input, and its frames run on the calling thread or on
// threads of their own beside the main frames.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "host.h"
#include "pfft.h"
#include "tools/analysis/frame_stages.h"

namespace kiv::tool::analysis {

// Where the peaks' container runs its frames when there is one: on the
// calling thread (kNone); on a thread of its own beside the main container
// (kOne); or so, with the transforms of its frames made on a second thread
// (kTwo), or on two more, the even frames on one and the odd on the other
// (kThree). The table is the same; kiv analyze takes it from its thread
// budget (budget.h).
enum class PitchThreads { kNone, kOne, kTwo, kThree };

// Where the main container's objects run with the peaks' threads: on the
// calling thread, with its frames; or on a thread of their own after the
// peaks' threads, on the frames the calling thread transforms ahead
// (kApart). The table is the same.
enum class MainObjects { kHere, kApart };

class PitchPipeline {
 public:
  // The peaks' container of pitch_fft_size beside main, with main's hop (a
  // hop longer than the peaks' window: each frame takes a whole window and
  // the samples between two windows are passed over), sample rate and
  // window. prepare(i) is called on the calling thread before pitch frame i
  // is handed over, frame after frame; what it returns goes with the frame:
  // apply(value) is called on the thread that runs the frame, just before
  // it, and value(i) gives it back while row i is made. Throws
  // std::invalid_argument for sizes the container does not take.
  PitchPipeline(host::Host& host, host::Pfft& main, std::int32_t pitch_fft_size,
                host::SpectralInput input, PitchThreads threads,
                std::function<double(std::int64_t)> prepare, std::function<void(double)> apply,
                MainObjects main_objects = MainObjects::kHere);
  // Frames still handed over end first (see stop()).
  ~PitchPipeline();
  PitchPipeline(const PitchPipeline&) = delete;
  PitchPipeline& operator=(const PitchPipeline&) = delete;

  host::Pfft& container() { return *pitch_; }
  // Adds a signal object to the peaks' container; its chain index.
  int add(t_object* object, host::SpectralInput input);
  // The sink for the messages of the object of a chain index: the last
  // list it sends in a frame is kept with the frame, as numbers.
  host::Sink receiver(int chain_index);
  // While row i is made: true when the object of a chain index sent a list
  // in frame i, then swapped into list (the slot keeps list's storage for a
  // later frame); false, list untouched, when it sent none.
  bool take_list(int chain_index, std::int64_t i, std::vector<double>& list);
  // What prepare(i) returned, while row i is made.
  double value(std::int64_t i) const { return slot(i).value; }

  // The main container's objects, added to it at chain_index: with their
  // objects apart, each frame keeps what they made, the whole first outlet
  // of those whose whole spectrum is read (spectrum) and the first value of
  // every outlet of the others, and the last list each sent. The sink for
  // the messages of the object: its lists kept with the frame when the
  // objects run apart, every message given to here otherwise.
  void add_main(int chain_index, t_object* object, bool spectrum);
  host::Sink main_receiver(int chain_index, host::Sink here);
  // Whether the main objects run apart (decided at the first frames); then,
  // while row i is made, what frame i gave: the values of the object of a
  // chain index (its bins, or the first value of each outlet), and its
  // list as take_list gives it.
  bool main_apart() const { return main_apart_; }
  std::span<const double> main_values(int chain_index, std::int64_t i) const;
  bool take_main_list(int chain_index, std::int64_t i, std::vector<double>& list);

  // Starts the container. Its threads start with the first frames (none
  // when no thread can be had), not before: a program that forks or reads
  // its first input meanwhile has no thread of ours yet.
  void start();
  // Lets the frames being run (the row after them failed) end, then stops
  // the container.
  void stop();

  // Keeps a block of input until both containers have taken it.
  void add_input(std::span<const double> block);
  void end_of_input();

  // Runs frame i of both containers while the input kept allows, then
  // calls row(i, time) once the clocks of both frames have run; then lets
  // go of the samples taken.
  template <class Row>
  void run(Row&& row) {
    if (!threads_decided_) start_threads();
    if (!stages_) {
      while (feed_main() && feed_pitch(*pitch_, audio_, audio_start_, pitch_next_, input_ended_)) {
        const std::int64_t i = main_.frames_done();
        Slot& s = slot(i);
        s.value = prepare_(i);
        apply_(s.value);
        begin_frame(i);
        main_.run_frame();
        pitch_->run_frame();
        pitch_next_ += pitch_skip_;
        host_.run_clocks();
        row(i, main_.frame_time(i));
      }
    } else {
      // Pitch frames go to their threads as soon as the input reaches them
      // and their slot is free; main frame i runs here once its pitch frame
      // is handed over, and its row is made once that is done.
      for (;;) {
        hand_over(false);
        if (main_apart_) {
          // The main frames were transformed when they were handed over.
          // While the line has room, more input comes first: the rows wait
          // until the line is full or the input has ended, so that the
          // threads never run dry while a block is read.
          const std::int64_t i = taken_;
          if (i >= handed_) break;
          if (!input_ended_ && handed_ < taken_ + static_cast<std::int64_t>(slots_.size())) break;
          stages_->wait(i);
          host_.run_clocks();
          row(i, main_.frame_time(i));
          taken_ = i + 1;
          continue;
        }
        const std::int64_t i = main_.frames_done();
        if (i >= handed_ || !feed_main()) break;
        main_.run_frame();
        stages_->wait(i);
        host_.run_clocks();
        row(i, main_.frame_time(i));
        taken_ = i + 1;
      }
      // The threads go on while the next block is read.
      hand_over(true);
    }
    drop_taken_input();
  }

 private:
  // The lists an object sent in a frame: how many, and the last of them as
  // numbers, its storage kept from frame to frame.
  struct Inbox {
    std::size_t size = 0;
    std::vector<double> list;
  };
  // Keeps a message in a frame's inbox when it is a list; takes the list
  // kept (see take_list).
  static void keep(Inbox& box, const host::MessageView& m);
  static bool take(Inbox& box, std::vector<double>& list);
  // What goes with a frame: prepare's value, the spectrum made ahead
  // (kTwo) and the messages of each object of the container; with the main
  // objects apart, the main spectrum, what the main objects made of it and
  // their messages.
  struct Slot {
    double value = 0.0;
    std::vector<double> re, im;
    std::vector<Inbox> inboxes;
    std::vector<double> main_re, main_im;
    std::vector<double> main_values;  // see MainEntry
    std::vector<Inbox> main_inboxes;
  };
  // A main object: where its values go in a slot's main_values (outlets
  // values, or the bins of its first outlet for a spectrum).
  struct MainEntry {
    int chain_index = -1;
    t_object* object = nullptr;
    bool spectrum = false;
    std::size_t first = 0, count = 0;
  };
  // The input of the peaks' frames: from audio_ on the calling thread
  // (kNone), or a copy taken by the thread that feeds them.
  struct Input {
    std::vector<double> audio;  // from input position start on
    std::int64_t start = 0;
    std::int64_t next = 0;  // the next input position the container takes
    bool ended = false;
  };
  // A thread that feeds peak frames: its copy of the input, the input
  // handed over to it and not yet taken (under its mutex), and, with the
  // transforms apart, the container of the peaks' sizes without objects
  // whose transforms go to the slots. With two of them (kThree) each takes
  // every other frame: its container's hop is twice the peaks' hop, and
  // the odd frames' starts one hop later.
  struct Feeder {
    Input copy;
    std::mutex mutex;
    std::vector<double> handed;
    bool handed_end = false;
    std::unique_ptr<host::Pfft> twin;
    std::int64_t skip = 0;  // input passed over between its frames
  };

  Slot& slot(std::int64_t i) { return slots_[static_cast<std::size_t>(i) % slots_.size()]; }
  const Slot& slot(std::int64_t i) const {
    return slots_[static_cast<std::size_t>(i) % slots_.size()];
  }
  // The threads of the setting, decided at the first frames.
  void start_threads();
  // The clocks of the containers' objects in the lanes of their threads,
  // or back with the scheduler.
  void give_clocks_to_lanes(bool lanes);
  bool threads_decided_ = false;
  // Prepares and hands over the pitch frames the input reaches that have a
  // free slot; with wake, the threads take them now.
  void hand_over(bool wake);
  // True when the input reaches the whole of pitch frame i, or has ended
  // with main frame i inside it.
  bool reaches(std::int64_t i) const;
  // Frame i's messages start from none; what arrives goes to its slot.
  void begin_frame(std::int64_t i);
  void receive(std::size_t entry, const host::MessageView& m);
  // On the thread that feeds the peaks' frames: the input handed over.
  void take_input(Feeder& feeder);
  void feed_taken(Feeder& feeder, host::Pfft& pitch);
  // The stages of the threads: frame i through the container (kOne), its
  // transform, and the container's objects on it (kTwo).
  void run_frame(std::int64_t i);
  void run_transform(Feeder& feeder, std::int64_t i);
  void run_spectrum(std::int64_t i);
  // The main objects on frame i's main spectrum, apart.
  void run_main(std::int64_t i);
  std::size_t main_entry_of(int chain_index) const;
  bool feed_main();
  bool feed_pitch(host::Pfft& pitch, const std::vector<double>& audio, std::int64_t audio_start,
                  std::int64_t& next, bool ended) const;
  std::size_t entry_of(int chain_index) const;
  void drop_taken_input();

  host::Host& host_;
  host::Pfft& main_;
  host::SpectralInput input_;
  PitchThreads threads_;
  std::function<double(std::int64_t)> prepare_;
  std::function<void(double)> apply_;
  const MainObjects main_objects_;
  // Set before the threads start, read after: whether the main objects run
  // apart, and their entries.
  bool main_apart_ = false;
  std::vector<MainEntry> main_entries_;
  std::vector<int> main_entry_at_;  // by chain index: the entry, or -1
  // The main frame whose messages arrive now: set by the thread that runs
  // the main objects, read by the sinks it calls.
  std::int64_t main_receiving_ = 0;
  host::ClockLane main_lane_;
  // Frame i of pitch_ covers the input from (N − P) / 2 + i·hop on (zeros
  // before the input and after its end), so that both frames i are centred
  // on the same sample.
  std::unique_ptr<host::Pfft> pitch_;
  std::int64_t pitch_offset_ = 0;  // (N − P) / 2
  std::int64_t pitch_skip_ = 0;    // input passed over between pitch frames (hop > P)
  std::vector<double> audio_;      // the input not yet taken by main_ (and by pitch_ in kNone)
  std::int64_t audio_start_ = 0;   // input position of audio_[0]
  std::int64_t main_next_ = 0;     // next input position main_ takes
  std::int64_t pitch_next_ = 0;    // kNone: next input position pitch_ takes
  bool input_ended_ = false;
  std::vector<double> zeros_;       // padding
  std::vector<int> entries_;        // the chain indices of pitch_'s objects
  std::vector<t_object*> objects_;  // and the objects
  // Frame i's slot is slots_[i % slots_.size()]: the calling thread's
  // until the frame is handed over, then the stages', then the calling
  // thread's again from the wait for it until row i is made.
  std::vector<Slot> slots_{1};
  std::int64_t handed_ = 0;  // pitch frames handed over
  std::int64_t taken_ = 0;   // rows made
  // The frame whose messages arrive now: set by the thread that runs the
  // frames, read by the sinks it calls.
  std::int64_t receiving_ = 0;
  // With threads: the pitch objects' clocks run in lane_ on the thread
  // that runs them, each after its frame; the feeders are the threads that
  // feed the frames (one, or two with kThree).
  host::ClockLane lane_;
  std::vector<std::unique_ptr<Feeder>> feeders_;
  // Last: its threads end before what they use goes.
  std::unique_ptr<FrameStages> stages_;
};

}  // namespace kiv::tool::analysis
