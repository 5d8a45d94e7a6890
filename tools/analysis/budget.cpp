/*
 * Splits one analysis's thread share among its parts by counting down the threads left beside the
 * analysis's own, each step taking from what the step before it left.
 */
#include "tools/analysis/budget.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace kiv::tool::analysis {

int usable_processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  const int cpus = ::sched_getaffinity(0, sizeof set, &set) == 0
                       ? CPU_COUNT(&set)
                       : static_cast<int>(std::thread::hardware_concurrency());
  return std::max(cpus, 1);
}

ThreadBudget thread_budget(int processors, int analyses, int threads,
                           const AnalysisSettings& settings) {
  constexpr int kMaxFormatters = 3;
  ThreadBudget b;
  b.threads = threads > 0 ? threads : std::max(processors / std::max(analyses, 1), 1);
  int spare = b.threads - 1;
  if (settings.pitch_container() && spare >= 1) {
    if (spare >= 2 && settings.pitch_fft_size >= 16 * settings.fft_size) {
      b.pitch = PitchThreads::kTwo;
      spare -= 2;
    } else {
      b.pitch = PitchThreads::kOne;
      spare -= 1;
    }
  }
  if (b.pitch != PitchThreads::kNone && spare >= 2) {
    b.main_objects = MainObjects::kApart;
    spare -= 1;
  }
  // A share of 8 leaves 7 spare: two go to the peaks, one to the main objects and one more to the
  // peaks here, so 3 format rows. With 5 the count is 4, 2, 1, and this step is passed over.
  if (b.pitch == PitchThreads::kTwo && b.main_objects == MainObjects::kApart && spare >= 2) {
    b.pitch = PitchThreads::kThree;
    spare -= 1;
  }
  b.formatters = std::min(spare, kMaxFormatters);
  return b;
}

}  // namespace kiv::tool::analysis
