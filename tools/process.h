// The process around the program's work: the temporary files that a
// signal or a fatal error must not leave behind, the signals that end the
// program, and the worker processes a signal is passed on to.
#pragma once

#ifndef _WIN32
#include <signal.h>
#endif
#include <sys/types.h>

#include <filesystem>

namespace kiv::tool {

// Removes pending temporary files when a signal ends the program (every
// terminating signal that can be caught; one that was ignored when the
// program started stays ignored, as under nohup), after passing the signal
// on to the worker processes and waiting for them. A closed pipe becomes a
// write error instead of a silent death. (On Windows: Ctrl-C, Ctrl-Break
// and SIGTERM remove the pending files, and standard input and output are
// set to carry bytes as they are.)
void install_signal_handlers();
// Removes every pending temporary file now (on a fatal error).
void remove_pending_files();

// Lists a temporary file for removal by a signal or remove_pending_files():
// its slot, or -1 when the path is too long or every slot is taken.
// release_temp() takes the slot (-1: none) off the list.
int register_temp(const std::filesystem::path::string_type& path);
void release_temp(int slot);

// The most worker processes at once.
inline constexpr int kMaxWorkers = 512;
// Forks a worker process that a terminating signal is passed on to, and
// that gets SIGTERM when the parent dies; as fork(), the worker gets 0. worker_ended() takes it off
// the list before it is reaped.
pid_t fork_worker();
void worker_ended(pid_t pid);

#ifndef _WIN32
// The terminating signals are held back while it lives.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t old_;
};
#endif

}  // namespace kiv::tool
