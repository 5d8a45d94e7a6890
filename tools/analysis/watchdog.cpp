#include "tools/analysis/watchdog.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tools/failure.h"
#include "tools/process.h"
#include "tools/text.h"

namespace kiv::tool::analysis {

Deadline thread_deadline() {
  static const Deadline deadline = [] {
    Deadline d;
    if (const char* text = std::getenv("KIV_THREAD_DEADLINE")) {
      char* end = nullptr;
      const long seconds = std::strtol(text, &end, 10);
      if (end != text && *end == '\0' && seconds >= 1 && seconds <= 86400)
        d.slices = static_cast<int>(seconds);
    }
    return d;
  }();
  return deadline;
}

void thread_stalled(const std::string& who) {
  // Written with one call, past stdio: the thread that stopped may hold
  // the stream's lock.
  const std::string line = "kiv: " + escape_controls(who) + " has not answered for " +
                           std::to_string(thread_deadline().slices) +
                           " s: kiv gives up (a fault of kiv; please report it with the command "
                           "line)\n";
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
  remove_pending_files();
  ::_exit(kSoftware);
}

}  // namespace kiv::tool::analysis
