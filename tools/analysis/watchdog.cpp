/*
 * Reads the deadline for waits between threads from the environment on first use, keeps it for the
 * life of the process, and ends the process with a message when a waiting caller reports that the
 * deadline has passed.
 */
#include "tools/analysis/watchdog.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <string>

#include "tools/failure.h"
#include "tools/process.h"
#include "tools/text.h"

namespace kiv::tool::analysis {

Deadline thread_deadline() {
  static const Deadline deadline = [] {
    Deadline d;
    const char* text = std::getenv("KIV_THREAD_DEADLINE");
    if (!text || !*text) return d;
    const std::string_view value(text);
    int seconds = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    // The number must fill the whole value: "60s" stops at the s and is refused, and a number too
    // large for an int fails through ec.
    if (ec == std::errc() && end == value.data() + value.size() && seconds >= 1 && seconds <= 86400)
      d.slices = seconds;
    else
      say("warning: KIV_THREAD_DEADLINE=\"" + cut(value) +
          "\" is not a whole number of seconds from 1 to 86400; the default of " +
          std::to_string(d.slices) + " s is used");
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
  // This has to come first: _exit() runs no destructors and no exit handlers that could remove the
  // files later.
  remove_pending_files();
  ::_exit(kSoftware);
}

}  // namespace kiv::tool::analysis
