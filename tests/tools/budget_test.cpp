// The thread budget of kiv analyze: the same processors, analyses and
// settings give the same threads, and the threads never exceed the share.
#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

#include "tools/analysis/budget.h"

namespace kiv::tool::analysis {
namespace {

// Checks how a share of threads is worked out and split up from the processor count, the number of
// analyses, an asked-for thread count and the settings. settings_of builds the settings a case
// needs: the two FFT sizes and an object list from which the peak object can be left out. A table
// of cases goes through thread_budget, and each result is compared field by field and then added
// up against its own thread total. A second test runs usable_processors under a narrowed affinity
// mask.
AnalysisSettings settings_of(std::int32_t fft, std::int32_t pitch, bool peaks = true) {
  AnalysisSettings s;
  s.fft_size = fft;
  s.pitch_fft_size = pitch;
  s.objects = {{"kiv.ampstats~", {}}};
  // Without this object the table expects no pitch thread and no thread apart for the main
  // objects, whatever the sizes are.
  if (peaks) s.objects.push_back({"kiv.freqpeak~", {}});
  return s;
}

TEST(ThreadBudget, SharesTheProcessorsOut) {
  using P = PitchThreads;
  using M = MainObjects;
  // With asked at 0, threads is processors divided by analyses, rounded down and at least 1: 8
  // over 3 gives 2, 8 over 20 gives 1. Any other asked replaces that share, even above the
  // processor count: 6 asked on 2 processors gives 6.
  struct Case {
    const char* name;
    int processors, analyses, asked;
    AnalysisSettings settings;
    int threads;
    P pitch;
    M main;
    int formatters;
  } cases[] = {
      {"the default sizes on 4", 4, 1, 0, settings_of(1024, 4096), 4, P::kOne, M::kApart, 1},
      {"the default sizes on 8", 8, 1, 0, settings_of(1024, 4096), 8, P::kOne, M::kApart, 3},
      {"peak frames 16 times longer on 8", 8, 1, 0, settings_of(256, 4096), 8, P::kThree, M::kApart,
       3},
      {"peak frames 16 times longer on 6", 6, 1, 0, settings_of(256, 4096), 6, P::kThree, M::kApart,
       1},
      {"peak frames 16 times longer on 5", 5, 1, 0, settings_of(256, 4096), 5, P::kTwo, M::kApart,
       1},
      {"peak frames smaller", 8, 1, 0, settings_of(1024, 256), 8, P::kOne, M::kApart, 3},
      {"two analyses on 8", 8, 2, 0, settings_of(256, 4096), 4, P::kTwo, M::kHere, 1},
      {"three analyses on 8", 8, 3, 0, settings_of(1024, 4096), 2, P::kOne, M::kHere, 0},
      {"as many analyses as processors", 8, 8, 0, settings_of(256, 4096), 1, P::kNone, M::kHere, 0},
      {"more analyses than processors", 8, 20, 0, settings_of(1024, 4096), 1, P::kNone, M::kHere,
       0},
      {"two processors", 2, 1, 0, settings_of(256, 4096), 2, P::kOne, M::kHere, 0},
      {"three processors, long peak frames", 3, 1, 0, settings_of(256, 4096), 3, P::kTwo, M::kHere,
       0},
      {"one processor", 1, 1, 0, settings_of(1024, 4096), 1, P::kNone, M::kHere, 0},
      {"asked for one on 64", 64, 1, 1, settings_of(256, 4096), 1, P::kNone, M::kHere, 0},
      {"asked for more than there are", 2, 3, 6, settings_of(1024, 4096), 6, P::kOne, M::kApart, 3},
      {"asked for many: three formatters at most", 1, 1, 100, settings_of(256, 4096), 100,
       P::kThree, M::kApart, 3},
      {"one container (same sizes)", 8, 1, 0, settings_of(1024, 1024), 8, P::kNone, M::kHere, 3},
      {"no peak object", 4, 1, 0, settings_of(1024, 4096, false), 4, P::kNone, M::kHere, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ThreadBudget b = thread_budget(c.processors, c.analyses, c.asked, c.settings);
    EXPECT_EQ(b.threads, c.threads);
    EXPECT_EQ(b.pitch, c.pitch);
    EXPECT_EQ(b.main_objects, c.main);
    EXPECT_EQ(b.formatters, c.formatters);
    const int pitch_threads = b.pitch == P::kThree ? 3
                              : b.pitch == P::kTwo ? 2
                              : b.pitch == P::kOne ? 1
                                                   : 0;
    const int main_thread = b.main_objects == M::kApart ? 1 : 0;
    // The leading 1 is the thread that exists in any budget. With 8 threads and long peak frames
    // the sum is 1 + 3 + 1 + 3 = 8, a full share; with 100 asked it is still 8, so the test is "at
    // most", not "equal".
    EXPECT_LE(1 + pitch_threads + main_thread + b.formatters, b.threads);
  }
}

TEST(ThreadBudget, ProcessorsAreThoseThisThreadMayRunOn) {
  EXPECT_GE(usable_processors(), 1);
  // Pinned to one processor (on a thread of its own, whose mask alone
  // changes), it counts one.
  int pinned = 0;
  // join() returns before pinned is read below, so the lambda may write to it by reference.
  std::thread([&pinned] {
    cpu_set_t set;
    CPU_ZERO(&set);
    // Pid 0 means the calling thread. An early return leaves pinned at 0, so a failed call fails
    // the test instead of passing unseen.
    if (sched_getaffinity(0, sizeof set, &set) != 0) return;
    // Takes a processor from the present mask, since processor 0 may not be in it, as under
    // taskset or in a container.
    int first = 0;
    while (!CPU_ISSET(first, &set)) ++first;
    CPU_ZERO(&set);
    CPU_SET(first, &set);
    if (sched_setaffinity(0, sizeof set, &set) != 0) return;
    pinned = usable_processors();
  }).join();
  EXPECT_EQ(pinned, 1);
}

}  // namespace
}  // namespace kiv::tool::analysis
