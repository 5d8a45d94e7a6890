// Clocks and the scheduler, mutexes, the timer and memory blocks.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

#include "internal.h"

using namespace kiv::host::detail;
using kiv::host::ConsoleLine;

namespace kiv::host::detail {

void unset_clock_locked(HostClock* clock) {
  State* s = state();
  if (!clock->pending) return;
  clock->pending = false;
  if (clock->lane) {
    std::erase(clock->lane->queue, clock);
    clock->lane = nullptr;
    return;
  }
  std::erase(s->queue, clock);
  s->queued.store(s->queue.size(), std::memory_order_relaxed);
}

namespace {

// The lane a clock waits in when armed: its owner's (null: the scheduler's
// queue).
kiv::host::ClockLane::Impl* home_of(const HostClock* clock) {
  return clock->owner_info ? clock->owner_info->clock_lane.load(std::memory_order_acquire)
                           : nullptr;
}

std::mutex& queue_lock(State& s, kiv::host::ClockLane::Impl* lane) {
  return lane ? lane->queue_mutex : s.queue_mutex;
}

// Calls f(lane) with the queue lock of the clock's lane held: taken, then
// checked against the owner's lane, which may have changed meanwhile.
template <class F>
auto with_queue_lock(State& s, HostClock* clock, F f) {
  for (;;) {
    kiv::host::ClockLane::Impl* lane = home_of(clock);
    std::lock_guard queue(queue_lock(s, lane));
    if (home_of(clock) == lane) return f(lane);
  }
}

}  // namespace

// Never frees a clock while its routine runs: once it can no longer be
// taken from a queue, waits for a run that took it before.
void free_clock(HostClock* clock) {
  State* s = state();
  if (!s) return;
  with_queue_lock(*s, clock, [&](kiv::host::ClockLane::Impl*) { unset_clock_locked(clock); });
  while (clock->running.load(std::memory_order_acquire)) std::this_thread::yield();
}

namespace {

void free_clock_object(t_object* o) {
  auto* clock = reinterpret_cast<HostClock*>(o);
  free_clock(clock);
  clock->~HostClock();
}

HostClock* as_clock(t_clock* c) {
  State* s = state();
  if (!c || !s || class_of(c) != s->clock_class) return nullptr;
  return reinterpret_cast<HostClock*>(c);
}

// Takes a clock from its queue, under the queue lock.
HostClock* take_front(std::vector<HostClock*>& queue) {
  HostClock* clock = queue.front();
  queue.erase(queue.begin());
  clock->pending = false;
  clock->lane = nullptr;
  clock->running.store(true, std::memory_order_relaxed);
  return clock;
}

// Runs a clock taken from its queue; from then on it may be freed.
void run_taken(HostClock* clock) {
  if (clock->fn) {
    clock->fn(clock->owner);
    guard(clock->owner_info, "clock routine");
  }
  clock->running.store(false, std::memory_order_release);
}

// Runs the oldest pending clock of the scheduler's queue; false when none
// is pending. The run lock is taken before the queue lock.
bool run_one(State& s) {
  std::lock_guard run(s.run_mutex);
  HostClock* clock = nullptr;
  {
    std::lock_guard queue(s.queue_mutex);
    if (s.queue.empty()) return false;
    clock = take_front(s.queue);
    s.queued.store(s.queue.size(), std::memory_order_relaxed);
  }
  run_taken(clock);
  return true;
}

// Runs the oldest pending clock of a lane, its run lock held; false when
// none is pending.
bool run_one_of(kiv::host::ClockLane::Impl& lane) {
  HostClock* clock = nullptr;
  {
    std::lock_guard queue(lane.queue_mutex);
    if (lane.queue.empty()) return false;
    clock = take_front(lane.queue);
  }
  run_taken(clock);
  return true;
}

}  // namespace

void register_clock_class(State& s) {
  s.clock_class =
      builtin_class("clock", reinterpret_cast<method>(free_clock_object), sizeof(HostClock));
}

void run_pending_clocks(State& s) {
  // Clocks armed while these run wait for the next call.
  std::size_t budget = s.queued.load(std::memory_order_relaxed);
  while (budget-- > 0 && run_one(s)) {
  }
}

void run_lane_clocks(State&, kiv::host::ClockLane::Impl& lane) {
  // Clocks armed while these run wait for the next call.
  std::size_t budget = 0;
  {
    std::lock_guard queue(lane.queue_mutex);
    budget = lane.queue.size();
  }
  if (budget == 0) return;
  std::lock_guard run(lane.run);
  while (budget-- > 0 && run_one_of(lane)) {
  }
}

// Clocks of the object still armed move with it, in the order they were
// armed, behind those waiting in the other queue.
void set_clock_lane(State& s, InstanceInfo& object, kiv::host::ClockLane::Impl* lane) {
  kiv::host::ClockLane::Impl* old = nullptr;
  std::unique_lock<std::mutex> from_lock, to_lock;
  for (;;) {
    old = object.clock_lane.load(std::memory_order_acquire);
    if (old == lane) return;
    from_lock = std::unique_lock(queue_lock(s, old), std::defer_lock);
    to_lock = std::unique_lock(queue_lock(s, lane), std::defer_lock);
    std::lock(from_lock, to_lock);
    if (object.clock_lane.load(std::memory_order_relaxed) == old) break;
    from_lock.unlock();
    to_lock.unlock();
  }
  std::vector<HostClock*>& from = old ? old->queue : s.queue;
  std::vector<HostClock*>& to = lane ? lane->queue : s.queue;
  for (auto it = from.begin(); it != from.end();) {
    if ((*it)->owner_info != &object) {
      ++it;
      continue;
    }
    (*it)->lane = lane;
    to.push_back(*it);
    it = from.erase(it);
  }
  s.queued.store(s.queue.size(), std::memory_order_relaxed);
  object.clock_lane.store(lane, std::memory_order_release);
}

void release_lane(State& s, kiv::host::ClockLane::Impl& lane) {
  std::lock_guard objects(s.objects_mutex);
  std::lock_guard queue(lane.queue_mutex);
  for (HostClock* clock : lane.queue) {
    clock->pending = false;
    clock->lane = nullptr;
  }
  lane.queue.clear();
  for (auto& [object, record] : s.objects)
    if (record->clock_lane.load(std::memory_order_relaxed) == &lane)
      record->clock_lane.store(nullptr, std::memory_order_release);
}

void scheduler_loop(State* s) {
  for (;;) {
    {
      std::unique_lock queue(s->queue_mutex);
      s->queue_cv.wait(queue, [s] { return s->scheduler_stop || !s->queue.empty(); });
      if (s->scheduler_stop) return;
    }
    run_one(*s);
  }
}

}  // namespace kiv::host::detail

extern "C" {

t_clock* clock_new(void* obj, method fn) {
  State* s = state();
  if (!s) return nullptr;
  if (recording_calls()) note_call({"clock_new"});
  void* mem = builtin_alloc(s->clock_class);
  if (!mem) return nullptr;
  auto* clock = new (mem) HostClock();
  init_builtin_header(&clock->ob, s->clock_class);
  clock->owner = static_cast<t_object*>(obj);
  clock->owner_info = info(clock->owner);
  clock->fn = reinterpret_cast<t_clockmethod>(fn);
  return &clock->ob;
}

// Every delay runs "as soon as the scheduler can": the stand-in host keeps
// no logical time.
void clock_delay(t_clock* c, t_clong) {
  HostClock* clock = as_clock(c);
  if (!clock) return;
  State* s = state();
  const bool wake = with_queue_lock(*s, clock, [&](kiv::host::ClockLane::Impl* lane) {
    if (clock->pending) return false;
    clock->pending = true;
    if (lane) {
      clock->lane = lane;
      lane->queue.push_back(clock);
      return false;
    }
    s->queue.push_back(clock);
    s->queued.store(s->queue.size(), std::memory_order_relaxed);
    return s->scheduler_waits;
  });
  // Without a scheduler thread the program runs the clocks: nobody to wake.
  if (wake) s->queue_cv.notify_one();
}

void clock_unset(t_clock* c) {
  if (recording_calls()) note_call({"clock_unset"});
  HostClock* clock = as_clock(c);
  if (!clock) return;
  with_queue_lock(*state(), clock, [&](kiv::host::ClockLane::Impl*) { unset_clock_locked(clock); });
}

t_clong systhread_mutex_new(t_systhread_mutex* pmutex, t_clong flags) {
  if (recording_calls()) note_call({"systhread_mutex_new", std::to_string(flags)});
  if (!pmutex) return MAX_ERR_GENERIC;
  *pmutex = new (std::nothrow) std::mutex();
  return *pmutex ? MAX_ERR_NONE : MAX_ERR_GENERIC;
}

t_clong systhread_mutex_lock(t_systhread_mutex m) {
  if (!m) return MAX_ERR_GENERIC;
  static_cast<std::mutex*>(m)->lock();
  return MAX_ERR_NONE;
}

t_clong systhread_mutex_unlock(t_systhread_mutex m) {
  if (!m) return MAX_ERR_GENERIC;
  static_cast<std::mutex*>(m)->unlock();
  return MAX_ERR_NONE;
}

t_clong systhread_mutex_free(t_systhread_mutex m) {
  if (recording_calls()) note_call({"systhread_mutex_free"});
  delete static_cast<std::mutex*>(m);
  return MAX_ERR_NONE;
}

// Milliseconds on a steady clock.
double systimer_gettime(void) {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Blocks are handed out uncleared: filled with all-ones bytes (a not-a-number
// in every double), so that code relying on cleared memory shows it.
t_ptr sysmem_newptr(t_ptr_size size) {
  State* s = state();
  if (!s) return nullptr;
  if (recording_calls()) note_call({"sysmem_newptr", std::to_string(size)});
  std::lock_guard lock(s->memory_mutex);
  if (s->fail_countdown > 0 && --s->fail_countdown == 0) return nullptr;
  if (size > (t_ptr_size{1} << 40)) return nullptr;
  void* p = std::malloc(size > 0 ? size : 1);
  if (!p) return nullptr;
  if (s->strict_blocks) std::memset(p, 0xFF, size);
  s->blocks.emplace(p, size);
  return static_cast<t_ptr>(p);
}

void sysmem_freeptr(void* ptr) {
  State* s = state();
  if (recording_calls()) note_call({"sysmem_freeptr", ptr ? "block" : "null"});
  if (!ptr || !s) return;
  {
    std::lock_guard lock(s->memory_mutex);
    if (s->blocks.erase(ptr) == 0) {
      post(ConsoleLine::Kind::kError, nullptr, "sysmem_freeptr: not a block of this host");
      return;
    }
  }
  std::free(ptr);
}

}  // extern "C"
