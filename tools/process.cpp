#include "tools/process.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace kiv::tool {

namespace {

// Temporary files a signal may have to remove, and the worker processes it
// is passed on to: plain arrays so that the handler only reads memory and
// calls unlink, kill and waitpid.
constexpr int kSlots = 8;
constexpr std::size_t kPathMax = 4096;
char g_paths[kSlots][kPathMax];
std::atomic<bool> g_used[kSlots];
std::atomic<pid_t> g_workers[kMaxWorkers];

// The signals that end the program and can be caught. A closed pipe is
// not among them: it is ignored, so that writing to it is an error.
constexpr int kTerminating[] = {SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
                                SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR};

sigset_t terminating_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kTerminating) sigaddset(&set, sig);
  return set;
}

// Passes the signal on to the workers and waits for them (each removes its
// own temporary files), removes ours, and ends the program by the signal.
extern "C" void on_terminating_signal(int sig) {
  for (auto& w : g_workers)
    if (const pid_t pid = w.load(); pid > 0) ::kill(pid, sig);
  for (auto& w : g_workers)
    if (const pid_t pid = w.load(); pid > 0)
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
  remove_pending_files();
  ::signal(sig, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(sig);
}

}  // namespace

SignalsHeld::SignalsHeld() {
  const sigset_t block = terminating_set();
  ::sigprocmask(SIG_BLOCK, &block, &old_);
}

SignalsHeld::~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }

int register_temp(const std::string& path) {
  if (path.size() >= kPathMax) return -1;
  for (int i = 0; i < kSlots; ++i) {
    bool expected = false;
    if (!g_used[i].load() && g_used[i].compare_exchange_strong(expected, true)) {
      std::memcpy(g_paths[i], path.c_str(), path.size() + 1);
      return i;
    }
  }
  return -1;
}

void release_temp(int slot) {
  if (slot >= 0) g_used[slot].store(false);
}

void remove_pending_files() {
  for (int i = 0; i < kSlots; ++i)
    if (g_used[i].load()) ::unlink(g_paths[i]);
}

void install_signal_handlers() {
  ::signal(SIGPIPE, SIG_IGN);
  struct sigaction action {};
  action.sa_handler = on_terminating_signal;
  action.sa_mask = terminating_set();
  for (int sig : kTerminating) {
    // A signal ignored by whoever started the program (nohup) stays ignored.
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    ::sigaction(sig, &action, nullptr);
  }
}

pid_t fork_worker() {
  // Held back until the worker is on the list: a signal in between would
  // otherwise leave it running.
  const SignalsHeld held;
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (auto& w : g_workers) w.store(0);
    for (auto& u : g_used) u.store(false);
    // The worker ends, removing its temporary files, when its parent dies
    // however it dies; a parent that died before this was set is seen by
    // the worker's new parent. The signal waits until the signals are let
    // through again.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::raise(SIGTERM);
  } else if (pid > 0) {
    for (auto& w : g_workers) {
      pid_t expected = 0;
      if (w.compare_exchange_strong(expected, pid)) break;
    }
  }
  return pid;
}

void worker_ended(pid_t pid) {
  for (auto& w : g_workers) {
    pid_t expected = pid;
    if (w.compare_exchange_strong(expected, 0)) break;
  }
}

}  // namespace kiv::tool
