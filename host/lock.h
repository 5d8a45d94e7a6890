// The host's mutex for short critical sections. On Linux, taking and
// releasing it when no other thread wants it is one atomic operation each;
// a thread that finds it held sleeps on its word (a futex) until it is
// released.
// Used for the objects' locks (systhread_mutex_*) and the host's locks that
// a frame or a message passes through.
#pragma once

#include <atomic>
#include <mutex>

#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace kiv::host::detail {

#if defined(__linux__)
class Lock {
 public:
  Lock() = default;
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

  void lock() {
    int expected = kFree;
    if (state_.compare_exchange_strong(expected, kHeld, std::memory_order_acquire,
                                       std::memory_order_relaxed))
      return;
    // Held: say that a thread waits, and sleep until the holder releases it.
    while (state_.exchange(kContended, std::memory_order_acquire) != kFree) futex(FUTEX_WAIT_PRIVATE);
  }

  bool try_lock() {
    int expected = kFree;
    return state_.compare_exchange_strong(expected, kHeld, std::memory_order_acquire,
                                          std::memory_order_relaxed);
  }

  void unlock() {
    if (state_.exchange(kFree, std::memory_order_release) == kContended) futex(FUTEX_WAKE_PRIVATE);
  }

 private:
  // FUTEX_WAIT sleeps only while the word still says kContended; FUTEX_WAKE
  // wakes one sleeper.
  void futex(int op) {
    static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free);
    syscall(SYS_futex, reinterpret_cast<int*>(&state_), op, op == FUTEX_WAIT_PRIVATE ? kContended : 1,
            nullptr, nullptr, 0);
  }

  // Held with possible waiters: whoever releases it wakes one.
  enum : int { kFree = 0, kHeld = 1, kContended = 2 };
  std::atomic<int> state_{kFree};
};
#else
// Elsewhere the standard mutex.
using Lock = std::mutex;
#endif

}  // namespace kiv::host::detail
