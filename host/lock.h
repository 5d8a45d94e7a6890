// The host's mutex for short critical sections: taking and releasing it
// when no other thread wants it is one atomic operation each; a thread that
// finds it held sleeps on it (std::atomic's wait) until it is released.
// Used for the objects' locks (systhread_mutex_*) and the host's locks that
// a frame or a message passes through.
#pragma once

#include <atomic>

namespace kiv::host::detail {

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
    while (state_.exchange(kContended, std::memory_order_acquire) != kFree)
      state_.wait(kContended, std::memory_order_relaxed);
  }

  bool try_lock() {
    int expected = kFree;
    return state_.compare_exchange_strong(expected, kHeld, std::memory_order_acquire,
                                          std::memory_order_relaxed);
  }

  void unlock() {
    if (state_.exchange(kFree, std::memory_order_release) == kContended) state_.notify_one();
  }

 private:
  // Held with possible waiters: whoever releases it wakes one.
  enum : int { kFree = 0, kHeld = 1, kContended = 2 };
  std::atomic<int> state_{kFree};
};

}  // namespace kiv::host::detail
