// One job run again and again on a thread of its own, one run at a time:
// the caller hands a run over with post(), goes on with work of its own and
// calls wait() before it touches anything the job touches. Between post()
// and the return of wait() the job's data belong to the worker, outside
// that span to the caller; the counters that hand a run over and back are
// written with release and read with acquire, so each side sees all that
// the other wrote before the hand-over.
//
// A run is a few tens of microseconds: both sides spin a little while
// (with the processor's pause hint) before they sleep on the counter.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <thread>

namespace kiv::tool {

class FrameWorker {
 public:
  // Starts the thread, with every signal blocked in it (they are for the
  // program's own threads). Throws std::system_error when no thread can be
  // started.
  explicit FrameWorker(std::function<void()> job);
  // Lets a run in progress finish, then ends the thread. A run posted and
  // not yet started is not run.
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
  std::atomic<std::uint32_t> posted_{0};  // runs handed over (the caller writes)
  std::atomic<std::uint32_t> done_{0};    // runs ended (the worker writes)
  std::atomic<bool> stop_{false};
  std::uint32_t count_ = 0;  // the caller's copy of posted_
  // What the last run threw: written by the worker before it counts the run
  // as done, read and cleared by the caller after it saw the count.
  std::exception_ptr error_;
  std::thread thread_;
};

}  // namespace kiv::tool
