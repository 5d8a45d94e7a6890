// One job run again and again on a thread of its own, one run at a time:
// the caller hands a run over with post(), goes on with work of its own and
// calls wait() before it touches anything the job touches. Between post()
// and the return of wait() the job's data belong to the worker, outside
// that span to the caller.
//
// The counts of runs posted and done are kept under one mutex, and each
// side sleeps on a condition variable of its own (one sleeper each). A run
// is a few tens of microseconds, about what a sleep and a wake-up cost, so
// a side first watches an atomic copy of the count it waits for, for up to
// 50 µs, before it takes the mutex and sleeps: a run of frames then costs no
// system call. Each copy is stored with release under the mutex, after the
// count it mirrors, and read with acquire, so a side that sees it has seen
// all the other wrote before the hand-over; a side that sleeps checks the
// count itself under the mutex, so no hand-over is missed.
//
// wait() gives up at the deadline (watchdog.h): a run is far shorter.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "tools/analysis/watchdog.h"

namespace kiv::tool::analysis {

class FrameWorker {
 public:
  // Starts the thread, with every signal blocked in it (they are for the
  // program's own threads). Throws std::system_error when no thread can be
  // started. `name` says which thread it is when it stops answering;
  // on_stall defaults to thread_stalled(name).
  FrameWorker(std::function<void()> job, std::string name, Deadline deadline = thread_deadline(),
              OnStall on_stall = {});
  // Lets a run in progress finish (within the deadline), then ends the
  // thread. A run posted and not yet started is not run.
  ~FrameWorker();
  FrameWorker(const FrameWorker&) = delete;
  FrameWorker& operator=(const FrameWorker&) = delete;

  // Hands one run over. The run posted before must have been waited for.
  void post();
  // Waits for the run posted last to end; rethrows what it threw.
  void wait();

 private:
  void loop();

  std::function<void()> job_;
  std::string name_;
  Deadline deadline_;
  OnStall on_stall_;
  // Guarded by mutex_: the counts of runs posted (the caller writes) and
  // done (the worker writes), the stop, which is also read through the
  // copy of posted_ (set before the copy moves on, under the mutex), and
  // the worker's end.
  std::mutex mutex_;
  std::condition_variable posted_cv_, done_cv_;
  std::uint64_t posted_ = 0, done_ = 0;
  std::atomic<bool> stop_{false};
  bool ended_ = false;
  // Copies of posted_ and done_ for the side that spins, written under
  // mutex_ after the count.
  std::atomic<std::uint64_t> posted_copy_{0}, done_copy_{0};
  // What the last run threw: the job's data, written by the worker before
  // it counts the run done, read and cleared by the caller after it saw
  // the count.
  std::exception_ptr error_;
  std::uint64_t count_ = 0;  // runs posted, the caller's own count
  std::thread thread_;
};

}  // namespace kiv::tool::analysis
