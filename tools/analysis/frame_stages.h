// Frames numbered from 0 through a line of stages, each on a thread of its
// own: the caller hands frames over, stage 1 runs each of them, then stage
// 2 (when there is one), and the caller waits for a frame to be through the
// last stage before it reads what the stages made of it. A stage runs its
// frames in rising order, each once the stage before it is done with it;
// a frame is the caller's until it is handed over, then each stage's in
// turn while it runs there, then the caller's again once wait() for it has
// returned. The caller keeps no more frames in the line than it has room
// for.
//
// Frames are handed over in batches, so that a thread sleeps and wakes once
// per batch, not once per frame, and takes the mutex once per run of up to
// a batch of frames: a stage that has run out of frames sleeps
// until the stage before it has `batch` more for it, or has run out itself;
// the caller that waits for frame i sleeps until frame i + batch − 1 is
// through (or every frame handed over, when fewer are), and before it
// sleeps it wakes every stage that holds frames. The counts of frames each
// stage is done with, the wake-up marks and the stop are kept under one
// mutex; every thread sleeps on a condition variable of its own.
//
// wait() gives up at the deadline (watchdog.h): a batch is far shorter.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/analysis/watchdog.h"

namespace kiv::tool::analysis {

class FrameStages {
 public:
  using Job = std::function<void(std::int64_t frame)>;
  struct Stage {
    Job job;
    std::string name;  // which thread it is when it stops answering
  };

  // Starts a thread per stage, with every signal blocked in it (they are
  // for the program's own threads). Throws std::system_error when a thread
  // cannot be started (the ones started end first). on_stall defaults to
  // thread_stalled() of the name of the first stage that holds frames.
  FrameStages(std::vector<Stage> stages, std::int64_t batch, Deadline deadline = thread_deadline(),
              OnStall on_stall = {});
  // Lets the frames being run finish (within the deadline), then ends the
  // threads. A stage takes the frames waiting for it a batch at a time and
  // ends the batch it has begun; frames it has not taken are not run.
  ~FrameStages();
  FrameStages(const FrameStages&) = delete;
  FrameStages& operator=(const FrameStages&) = delete;

  // Hands frames over up to frame count − 1 (counts only rise). With wake,
  // stage 1 is woken for them now rather than when it has a batch.
  void hand_over(std::int64_t count, bool wake = false);
  // Waits until frame i, handed over, is through every stage; when a job
  // threw before it was (after which no stage begins another frame),
  // rethrows what it threw.
  void wait(std::int64_t frame);

 private:
  void run(std::size_t stage);
  // Mutex held: wakes stage k if it sleeps and its mark is reached, or,
  // with flush, if it sleeps and has any frame.
  void wake_stage(std::size_t k, bool flush);
  void wake_caller();
  void stopped_answering() const;

  std::vector<Stage> stages_;
  const std::int64_t batch_;
  Deadline deadline_;
  OnStall on_stall_;
  // Guarded by mutex_: done_[0] the frames handed over, done_[k] the frames
  // stage k is done with; mark_[k] the count of done_[k − 1] that wakes
  // stage k while it sleeps (asleep_[k]), mark_[0] the count of the last
  // stage that wakes the caller; the stop, the first error and how many
  // threads still run.
  std::mutex mutex_;
  std::vector<std::condition_variable> cv_;  // cv_[0] the caller's, cv_[k] stage k's
  std::vector<std::int64_t> done_, mark_;
  std::vector<char> asleep_;
  bool stop_ = false;
  std::exception_ptr error_;
  std::size_t running_ = 0;
  std::vector<std::thread> threads_;
  // The caller's alone: how many frames it last saw through every stage.
  std::int64_t seen_through_ = 0;
};

}  // namespace kiv::tool::analysis
