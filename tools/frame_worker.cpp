#include "frame_worker.h"

#include <sched.h>
#include <signal.h>

#include <chrono>
#include <utility>

namespace kiv::tool {

namespace {

// How long a side spins before it sleeps: about one frame's work, so that a
// hand-over in the middle of a run of frames costs no system call and no
// wake-up, while a thread left idle (the end of the input, an analysis
// waiting for audio) soon stops using its processor. After the first few
// microseconds the spin also yields the processor to any thread waiting
// for one: on a machine with more threads than processors, that may be the
// other side of the hand-over.
constexpr std::chrono::microseconds kSpin{50};
constexpr std::chrono::microseconds kSpinAlone{4};

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Waits until the counter moves on from old; returns its new value.
std::uint32_t await_change(const std::atomic<std::uint32_t>& counter, std::uint32_t old) {
  const auto start = std::chrono::steady_clock::now();
  bool alone = true;
  for (unsigned k = 1;; ++k) {
    const std::uint32_t v = counter.load(std::memory_order_acquire);
    if (v != old) return v;
    cpu_relax();
    if (k % 32 == 0) {
      const auto spun = std::chrono::steady_clock::now() - start;
      if (spun >= kSpin) break;
      if (!alone || spun >= kSpinAlone) {
        alone = false;
        sched_yield();
      }
    }
  }
  counter.wait(old, std::memory_order_acquire);
  return counter.load(std::memory_order_acquire);
}

}  // namespace

FrameWorker::FrameWorker(std::function<void()> job) : job_(std::move(job)) {
  // The thread takes the mask of the thread that starts it.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  try {
    thread_ = std::thread([this] { loop(); });
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    throw;
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

FrameWorker::~FrameWorker() {
  stop_.store(true, std::memory_order_relaxed);
  posted_.fetch_add(1, std::memory_order_release);
  posted_.notify_one();
  thread_.join();
}

void FrameWorker::post() {
  posted_.store(++count_, std::memory_order_release);
  posted_.notify_one();
}

void FrameWorker::wait() {
  // The run before was waited for: the count is count_ − 1 or count_.
  if (done_.load(std::memory_order_acquire) != count_) await_change(done_, count_ - 1);
  if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

void FrameWorker::loop() {
  std::uint32_t seen = 0;
  for (;;) {
    seen = await_change(posted_, seen);
    // The release of the count that stop_ came with orders it.
    if (stop_.load(std::memory_order_relaxed)) return;
    try {
      job_();
    } catch (...) {
      error_ = std::current_exception();
    }
    done_.store(seen, std::memory_order_release);
    done_.notify_one();
  }
}

}  // namespace kiv::tool
