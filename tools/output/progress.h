// A progress bar on stderr: shown only when stderr is a terminal and the
// work has taken more than a moment; redrawn a few times a second.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace kiv::tool::output {

class Progress {
 public:
  Progress(std::int64_t total, std::string label, bool enabled);
  ~Progress();
  void update(std::int64_t done);
  // Clears the bar.
  void finish();

 private:
  std::int64_t total_;
  std::string label_;
  bool enabled_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_, last_;
};

}  // namespace kiv::tool::output
