// Waits between the program's own threads, with one deadline for all: a
// thread that waits for another to finish some computing (a peak frame, a
// batch of rows) gives up when no answer comes within the deadline, far
// above the time of any frame or batch. The program then says which thread
// stopped answering, removes its pending output files and ends with
// kSoftware, instead of waiting for ever.
//
// The deadline is counted in slices of a second in which the waiting thread
// woke and found nothing done: a process stopped (SIGSTOP, a machine put to
// sleep) counts one slice for the whole stop, not its length.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

namespace kiv::tool::analysis {

struct Deadline {
  int slices = 60;
  std::chrono::milliseconds slice{1000};
};

// The program's deadline: 60 slices of a second, or the whole seconds in
// the environment variable KIV_THREAD_DEADLINE (1 to 86400; any other value
// is warned of on stderr, once per process, and the default kept).
Deadline thread_deadline();

// Reports on stderr that `who` stopped answering, removes the pending
// output files and ends the process at once with kSoftware: the thread
// that stopped may hold anything, so nothing is torn down.
[[noreturn]] void thread_stalled(const std::string& who);

// What a waiting thread does at the deadline; returning from it starts the
// count again. The program's is thread_stalled().
using OnStall = std::function<void()>;

// Waits on cv, lock held, until ready(). Every slice that ends with
// ready() false and excused() false counts towards the deadline (excused:
// the other side is writing, which may rightly take as long as the reader
// of a pipe wants); at the deadline, on_stall() is called.
template <class Ready, class Excused>
void wait_for_answer(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, Ready ready,
                     Excused excused, const Deadline& deadline, const OnStall& on_stall) {
  int silent = 0;
  while (!cv.wait_for(lock, deadline.slice, ready)) {
    if (excused()) {
      silent = 0;
    } else if (++silent >= deadline.slices) {
      silent = 0;
      on_stall();
    }
  }
}

}  // namespace kiv::tool::analysis
