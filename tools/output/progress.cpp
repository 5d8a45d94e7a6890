/*
 * Draws a one-line bar on stderr that update() rewrites in place and finish(), also called by the
 * destructor, erases.
 */
#include "tools/output/progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "tools/text.h"

namespace kiv::tool::output {

namespace {
constexpr auto kDelay = std::chrono::milliseconds(500);
constexpr auto kRedraw = std::chrono::milliseconds(100);
constexpr int kWidth = 30;
}  // namespace

Progress::Progress(std::int64_t total, std::string label, bool enabled)
    : total_(std::max<std::int64_t>(total, 1)),
      label_(escape_controls(label)),
      enabled_(enabled && ::isatty(STDERR_FILENO)),
      start_(std::chrono::steady_clock::now()),
      last_(start_) {}

Progress::~Progress() { finish(); }

void Progress::update(std::int64_t done) {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  // The delay counts from construction, so short work draws nothing; the redraw limit applies only
  // once a bar is up.
  if (now - start_ < kDelay || (shown_ && now - last_ < kRedraw)) return;
  last_ = now;
  shown_ = true;
  const double fraction = std::clamp(static_cast<double>(done) / total_, 0.0, 1.0);
  // Rounded down: a fraction of 0.99 fills 29 of the 30 cells, and only 1.0 fills them all.
  const int filled = static_cast<int>(fraction * kWidth);
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.resize(kWidth, '.');
  std::fprintf(stderr, "\r[%s] %3d%% %s", bar.c_str(), static_cast<int>(fraction * 100.0),
               label_.c_str());
  std::fflush(stderr);
}

void Progress::finish() {
  // Clearing shown_ makes a second call, such as the destructor's, write nothing.
  if (!shown_) return;
  shown_ = false;
  std::fprintf(stderr, "\r\033[K");
  std::fflush(stderr);
}

}  // namespace kiv::tool::output
