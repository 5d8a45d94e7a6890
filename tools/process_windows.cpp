// The process on Windows: the counterparts of process.cpp, which is written
// for POSIX systems. An interrupt removes the pending temporary files;
// standard output is binary, so that every byte is written as on Linux.
#include <fcntl.h>
#include <io.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cwchar>

#include "tools/process.h"

namespace kiv::tool {

namespace {

// Temporary files an interrupt has to remove: plain arrays, so that the
// handler only reads memory and removes files.
constexpr int kSlots = 8;
constexpr std::size_t kPathMax = 4096;
wchar_t g_paths[kSlots][kPathMax];
std::atomic<bool> g_used[kSlots];

void remove_and_exit(int sig) {
  remove_pending_files();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

}  // namespace

int register_temp(const std::wstring& path) {
  if (path.size() >= kPathMax) return -1;
  for (int i = 0; i < kSlots; ++i) {
    bool expected = false;
    if (!g_used[i].load() && g_used[i].compare_exchange_strong(expected, true)) {
      std::wmemcpy(g_paths[i], path.c_str(), path.size() + 1);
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
    if (g_used[i].load()) ::_wunlink(g_paths[i]);
}

void install_signal_handlers() {
  // Standard input and output carry their bytes as they are, as on Linux:
  // in text mode a 0x1A byte would end the input, and every line end would
  // be written as \r\n.
  ::_setmode(::_fileno(stdin), _O_BINARY);
  ::_setmode(::_fileno(stdout), _O_BINARY);
  for (int sig : {SIGINT, SIGTERM, SIGBREAK}) ::signal(sig, remove_and_exit);
}

}  // namespace kiv::tool
