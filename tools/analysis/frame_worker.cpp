#include "tools/analysis/frame_worker.h"

#include <sched.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <utility>

namespace kiv::tool::analysis {

namespace {

// How long a side spins before it sleeps: about one frame's work, so that a
// hand-over in the middle of a run of frames costs no system call and no
// wake-up, while a thread left idle (the end of the input, an analysis
// waiting for audio) soon stops using its processor. After the first few
// microseconds the spin also yields the processor to any thread waiting
// for one: on a machine with more threads than processors, that may be the
// other side of the hand-over. KIV_THREAD_SPIN sets the microseconds (0 to
// 10000; 0 sleeps at once), for measurements.
// The spin is ours, beside the standard mutex and condition variables,
// because it buys most of what the threads give: sleeping at once
// (KIV_THREAD_SPIN=0) made a 60 s file take 6.4 times the wall time at FFT
// 256 and 4 times at FFT 1024, and more processor time too, every frame
// paying a wake-up (scripts/bench.sh's "no spin ÷ spin" column measures it).
std::chrono::microseconds spin_time() {
  static const std::chrono::microseconds spin = [] {
    if (const char* text = std::getenv("KIV_THREAD_SPIN")) {
      char* end = nullptr;
      const long us = std::strtol(text, &end, 10);
      if (end != text && *end == '\0' && us >= 0 && us <= 10000)
        return std::chrono::microseconds(us);
    }
    return std::chrono::microseconds(50);
  }();
  return spin;
}
constexpr std::chrono::microseconds kSpinAlone{4};

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Watches copy until it reaches want (true) or the spin is over (false).
bool spin_until(const std::atomic<std::uint64_t>& copy, std::uint64_t want) {
  const std::chrono::microseconds spin = spin_time();
  if (spin.count() == 0) return copy.load(std::memory_order_acquire) >= want;
  const auto start = std::chrono::steady_clock::now();
  bool alone = true;
  for (unsigned k = 1;; ++k) {
    if (copy.load(std::memory_order_acquire) >= want) return true;
    cpu_relax();
    if (k % 32 == 0) {
      const auto spun = std::chrono::steady_clock::now() - start;
      if (spun >= spin) return false;
      if (!alone || spun >= kSpinAlone) {
        alone = false;
        sched_yield();
      }
    }
  }
}

}  // namespace

FrameWorker::FrameWorker(std::function<void()> job, std::string name, Deadline deadline,
                         OnStall on_stall)
    : job_(std::move(job)),
      name_(std::move(name)),
      deadline_(deadline),
      on_stall_(on_stall ? std::move(on_stall) : OnStall([this] { thread_stalled(name_); })) {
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
  std::unique_lock lock(mutex_);
  stop_.store(true, std::memory_order_relaxed);
  // Moves the copy on, so that a worker spinning on it stops spinning.
  posted_copy_.store(posted_ + 1, std::memory_order_release);
  posted_cv_.notify_one();
  // A run in progress ends first, within the deadline.
  wait_for_answer(
      done_cv_, lock, [this] { return ended_ || done_ >= count_; }, [] { return false; }, deadline_,
      on_stall_);
  lock.unlock();
  thread_.join();
}

void FrameWorker::post() {
  ++count_;
  {
    std::lock_guard lock(mutex_);
    posted_ = count_;
    posted_copy_.store(count_, std::memory_order_release);
  }
  posted_cv_.notify_one();
}

void FrameWorker::wait() {
  if (!spin_until(done_copy_, count_)) {
    std::unique_lock lock(mutex_);
    wait_for_answer(
        done_cv_, lock, [this] { return done_ >= count_; }, [] { return false; }, deadline_,
        on_stall_);
  }
  if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

void FrameWorker::loop() {
  std::uint64_t seen = 0;
  for (;;) {
    if (!spin_until(posted_copy_, seen + 1)) {
      std::unique_lock lock(mutex_);
      posted_cv_.wait(lock,
                      [&] { return posted_ > seen || stop_.load(std::memory_order_relaxed); });
    }
    // The copy moves on, with release, after a run is posted or after
    // stop_ is set: read in this order, a stop is never taken for a run.
    const std::uint64_t posted = posted_copy_.load(std::memory_order_acquire);
    if (stop_.load(std::memory_order_relaxed)) {
      {
        std::lock_guard lock(mutex_);
        ended_ = true;
      }
      done_cv_.notify_one();
      return;
    }
    seen = posted;
    try {
      job_();
    } catch (...) {
      error_ = std::current_exception();
    }
    {
      std::lock_guard lock(mutex_);
      done_ = seen;
      done_copy_.store(seen, std::memory_order_release);
    }
    done_cv_.notify_one();
  }
}

}  // namespace kiv::tool::analysis
