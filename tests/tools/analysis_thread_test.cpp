// The peaks' container on a thread of its own, its transforms made ahead
// on another, and the main container's objects on a thread of their own:
// the table is the one the calling thread alone makes,
// bit for bit, however the input comes in blocks; a row that fails leaves the analysis to be torn
// down cleanly; and the stages that run the frames hand failures back, take no signal, miss no
// hand-over whatever the timing and give up on a frame that does not end.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host_fixture.h"
#include "tools/analysis/analysis.h"
#include "tools/analysis/frame_stages.h"
#include "tools/analysis/watchdog.h"
#include "tools/failure.h"

namespace kiv::tool::analysis {
namespace {

using test::HostTest;

// A glide with two partials and a little noise, a few samples not finite.
std::vector<double> test_sound(std::size_t length, double rate) {
  std::vector<double> x(length);
  double phase = 0.0;
  for (std::size_t j = 0; j < length; ++j) {
    phase += 2.0 * M_PI * (220.0 + 0.05 * static_cast<double>(j)) / rate;
    x[j] = 0.4 * std::sin(phase) + 0.2 * std::sin(3.0 * phase) +
           0.01 * std::sin(0.37 * static_cast<double>(j * j % 1013));
  }
  if (length > 4000) {
    x[3000] = std::numeric_limits<double>::quiet_NaN();
    x[3500] = std::numeric_limits<double>::infinity();
  }
  return x;
}

struct Table {
  std::vector<std::string> columns;
  std::vector<std::vector<double>> values;
  std::vector<std::vector<std::uint8_t>> present;
};

// The rows of one analysis, the input given in blocks of block samples. The
// row numbered fail_at throws, as a full disk makes the writer throw.
Table analyse(host::Host& host, const AnalysisSettings& settings, const std::vector<double>& sound,
              std::size_t block, long fail_at = -1) {
  std::vector<std::string> notes;
  Analysis analysis(host, settings, 22050.0, notes);
  Table t;
  t.columns = analysis.columns();
  const auto on_row = [&](std::span<const double> values, std::span<const std::uint8_t> present,
                          const FrameView&) {
    if (static_cast<long>(t.values.size()) == fail_at) throw std::runtime_error("the disk is full");
    t.values.emplace_back(values.begin(), values.end());
    t.present.emplace_back(present.begin(), present.end());
  };
  for (std::size_t at = 0; at < sound.size(); at += block)
    analysis.process(std::span(sound).subspan(at, std::min(block, sound.size() - at)), on_row);
  analysis.finish(on_row);
  return t;
}

// Equal to the last bit, not-a-number included.
void expect_same(const Table& a, const Table& b) {
  ASSERT_EQ(a.values.size(), b.values.size());
  for (std::size_t r = 0; r < a.values.size(); ++r) {
    ASSERT_EQ(a.present[r], b.present[r]) << "row " << r;
    ASSERT_EQ(a.values[r].size(), b.values[r].size());
    EXPECT_EQ(
        std::memcmp(a.values[r].data(), b.values[r].data(), a.values[r].size() * sizeof(double)), 0)
        << "row " << r;
  }
}

class AnalysisThreadTest : public HostTest {};

TEST_F(AnalysisThreadTest, ThreadedTableEqualsTheInlineOne) {
  using host::SpectralInput;
  const std::vector<ObjectSpec> two_peaks = {
      {"kiv.freqpeak~ @peaks 8", {}},
      {"kiv.fund", {}},
      {"kiv.mel~", {}},
      {"kiv.freqpeak~ @peaks 3 @threshold 0.5", {}},
      {"kiv.virtfund", {}},
      {"kiv.dct", {}},
  };
  struct Case {
    const char* name;
    std::int32_t fft, overlap, pitch;
    SpectralInput input;
    std::size_t length, block;
    bool defaults;          // the default set, or two_peaks
    bool spectrum = false;  // with the per-bin power of kiv.energy~
  } cases[] = {
      {"small main frames, large peak frames", 256, 4, 4096, SpectralInput::kRealImag, 20000, 1000,
       true},
      {"the spectrum's bins too", 512, 8, 2048, SpectralInput::kRealImag, 12000, 2048, true, true},
      {"peak frames smaller, amplitudes", 1024, 2, 256, SpectralInput::kAmplitude, 20000, 4096,
       true},
      {"a hop longer than the peak frame", 256, 1, 64, SpectralInput::kRealImag, 9000, 300, true},
      {"input shorter than one window", 64, 2, 4096, SpectralInput::kRealImag, 500, 128, true},
      {"two peak objects, blocks shorter than a hop", 512, 4, 2048, SpectralInput::kRealImag, 12000,
       37, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnalysisSettings s;
    s.fft_size = c.fft;
    s.overlap = c.overlap;
    s.pitch_fft_size = c.pitch;
    s.input = c.input;
    s.spectrum = c.spectrum;
    s.objects = c.defaults ? default_objects(s) : two_peaks;
    ASSERT_TRUE(s.pitch_container());
    const std::vector<double> sound = test_sound(c.length, 22050.0);
    s.pitch_threads = PitchThreads::kNone;
    const Table inline_table = analyse(host, s, sound, c.block);
    ASSERT_EQ(inline_table.values.size(),
              host::Pfft::frame_count(static_cast<std::int64_t>(c.length), s.hop_size()));
    // The peaks took part: some row has one.
    const auto amp =
        std::find(inline_table.columns.begin(), inline_table.columns.end(), "freqpeak_amp_1");
    ASSERT_NE(amp, inline_table.columns.end());
    const auto k = static_cast<std::size_t>(amp - inline_table.columns.begin());
    bool peak_seen = false;
    for (const auto& row : inline_table.values) peak_seen |= row[k] > 0.0;
    EXPECT_TRUE(peak_seen);
    for (PitchThreads threads : {PitchThreads::kOne, PitchThreads::kTwo, PitchThreads::kThree})
      for (MainObjects main : {MainObjects::kHere, MainObjects::kApart}) {
        SCOPED_TRACE(threads == PitchThreads::kOne   ? "one thread"
                     : threads == PitchThreads::kTwo ? "transforms ahead"
                                                     : "transforms ahead on two threads");
        SCOPED_TRACE(main == MainObjects::kApart ? "main objects apart" : "main objects here");
        s.pitch_threads = threads;
        s.main_objects = main;
        expect_same(analyse(host, s, sound, c.block), inline_table);
      }
  }
}

// A row that throws while the worker holds the next peak frame: the
// analysis is torn down, and the next one on the same host gives the table
// it gives from the start.
TEST_F(AnalysisThreadTest, FailedRowLeavesTheHostAsItWas) {
  AnalysisSettings s;
  s.fft_size = 256;
  s.pitch_fft_size = 1024;
  s.objects = default_objects(s);
  const std::vector<double> sound = test_sound(8000, 22050.0);
  for (PitchThreads threads : {PitchThreads::kOne, PitchThreads::kTwo, PitchThreads::kThree})
    for (MainObjects main : {MainObjects::kHere, MainObjects::kApart}) {
      s.pitch_threads = threads;
      s.main_objects = main;
      const Table whole = analyse(host, s, sound, 512);
      for (long fail_at : {0L, 17L}) {
        EXPECT_THROW(analyse(host, s, sound, 512, fail_at), std::runtime_error);
        EXPECT_EQ(host.live_blocks(), 0u);
        expect_same(analyse(host, s, sound, 512), whole);
      }
    }
}

// A set-up refused half-way (an object without the one it reads from, a
// message an object does not take, an empty message) leaves no object in the
// host, and so no sink pointing into the analysis that was never made.
TEST_F(AnalysisThreadTest, RefusedSetUpLeavesNoObjectBehind) {
  struct Case {
    const char* name;
    std::vector<ObjectSpec> objects;
  } cases[] = {
      {"a list object without its source", {{"kiv.spread~", {}}, {"kiv.fund", {}}}},
      {"a message not understood",
       {{"kiv.freqpeak~", {}}, {"kiv.mel~", {}}, {"kiv.fund", {"nonsense 1"}}}},
      {"an empty message", {{"kiv.flux~", {}}, {"kiv.bark~", {""}}}},
  };
  const std::vector<double> sound = test_sound(4000, 22050.0);
  const std::size_t before = host.live_objects();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnalysisSettings s;
    s.fft_size = 256;
    s.pitch_fft_size = 1024;
    s.objects = c.objects;
    EXPECT_THROW(analyse(host, s, sound, 512), Failure);
    EXPECT_EQ(host.live_objects(), before);
  }
  // The host goes on as before.
  AnalysisSettings s;
  s.fft_size = 256;
  s.pitch_fft_size = 1024;
  s.objects = default_objects(s);
  EXPECT_FALSE(analyse(host, s, sound, 512).values.empty());
  EXPECT_EQ(host.live_objects(), before);
}

// Each frame goes through the stages in order, what one stage wrote of it
// seen by the next and by the caller after wait(); a job that throws hands
// its error back to the wait for that frame and any later one.
TEST(FrameStagesTest, RunsInOrderAndHandsFailuresBack) {
  constexpr std::int64_t kFrames = 40;
  std::vector<std::int64_t> first(kFrames, -1), second(kFrames, -1);
  std::vector<std::int64_t> order;  // the second stage's frames
  FrameStages stages({{[&](std::int64_t i) { first[i] = 10 * i; }, "first"},
                      {[&](std::int64_t i) {
                         if (i == 25) throw std::runtime_error("frame 25");
                         second[i] = first[i] + 1;
                         order.push_back(i);
                       },
                       "second"}},
                     4);
  stages.hand_over(7);
  for (std::int64_t i = 0; i < kFrames; ++i) {
    if (i % 7 == 0) stages.hand_over(std::min(i + 7, kFrames), i % 2 == 0);
    if (i < 25) {
      ASSERT_NO_THROW(stages.wait(i));
      EXPECT_EQ(second[i], 10 * i + 1);
    } else {
      EXPECT_THROW(stages.wait(i), std::runtime_error) << "frame " << i;
    }
  }
  std::vector<std::int64_t> rising(25);
  std::iota(rising.begin(), rising.end(), 0);
  EXPECT_EQ(order, rising);
}

void busy_for(std::chrono::microseconds d) {
  const auto end = std::chrono::steady_clock::now() + d;
  while (std::chrono::steady_clock::now() < end) {
  }
}

// Hand-overs and waits in every timing: the caller handing over one frame
// or many, with and without waking the stages, waiting for each frame or
// for one far ahead, while the stages are busy or asleep. Every frame is
// seen with what both stages wrote right after wait(); a wake-up missed
// leaves a side asleep until the deadline, which fails the test.
TEST(FrameStagesTest, NoHandOverIsMissedWhateverTheTiming) {
  using std::chrono::microseconds;
  struct Case {
    const char* name;
    int hand_from, hand_to;  // frames handed over at a time, drawn evenly
    int pause_to, job_to;    // µs, drawn evenly from 0
    int wait_every;          // the caller waits for every this many frames
    std::int64_t batch, frames;
  } cases[] = {
      {"one frame at a time, no pauses", 1, 1, 0, 0, 1, 4, 3000},
      {"many at a time, stages slower", 1, 30, 0, 40, 1, 8, 1000},
      {"many at a time, caller slower", 1, 30, 40, 0, 1, 8, 1000},
      {"waits far apart", 5, 60, 10, 10, 25, 16, 2000},
      {"batch of one", 1, 3, 20, 20, 2, 1, 1000},
      {"stages asleep between hand-overs", 1, 4, 300, 2, 1, 16, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> hand(c.hand_from, c.hand_to), pause(0, c.pause_to),
        job(0, c.job_to);
    const auto frames = static_cast<std::size_t>(c.frames);
    std::vector<int> job_us(frames);
    for (int& us : job_us) us = job(rng);
    std::vector<std::int64_t> a(frames, -1), b(frames, -1);
    FrameStages stages({{[&](std::int64_t i) {
                           busy_for(microseconds(job_us[i]));
                           a[i] = i;
                         },
                         "first"},
                        {[&](std::int64_t i) {
                           busy_for(microseconds(job_us[i] / 2));
                           b[i] = a[i] + 1;
                         },
                         "second"}},
                       c.batch, Deadline{1, std::chrono::seconds(10)},
                       [] { throw std::runtime_error("a side stayed asleep"); });
    std::int64_t handed = 0;
    for (std::int64_t i = 0; i < c.frames; ++i) {
      while (handed <= i) {
        handed = std::min<std::int64_t>(handed + hand(rng), c.frames);
        stages.hand_over(handed, rng() % 2 == 0);
      }
      busy_for(microseconds(pause(rng)));
      if ((i + 1) % c.wait_every == 0 || i + 1 == c.frames) {
        ASSERT_NO_THROW(stages.wait(i));
        ASSERT_EQ(b[i], i + 1) << "frame " << i;
      }
    }
  }
}

// A frame that does not end: wait() gives up at the deadline, and so does
// the end of the stages when the frame was not waited for (a row failed
// meanwhile); here the stall handler lets the frame end, as the program's
// ends the process. A frame shorter than the deadline does not call it.
// Slices of 50 ms; the frame is found out at least once: once released, the
// stage may still wait longer than a deadline for a processor on a loaded
// machine, and be found out again.
TEST(FrameStagesTest, AFrameThatDoesNotEndMeetsTheDeadline) {
  using namespace std::chrono_literals;
  for (const bool waited : {true, false}) {
    SCOPED_TRACE(waited ? "waited for" : "the stages ended");
    std::atomic<bool> started{false}, release{false};
    int stalls = 0;
    const auto start = std::chrono::steady_clock::now();
    {
      FrameStages stages({{[&](std::int64_t i) {
                             started = true;
                             while (i == 0 && !release.load()) std::this_thread::sleep_for(1ms);
                           },
                           "test stage"}},
                         1, Deadline{3, 50ms}, [&] {
                           ++stalls;
                           release = true;
                         });
      stages.hand_over(1, true);
      if (waited) {
        stages.wait(0);
        const int found = stalls;
        EXPECT_GE(found, 1);
        stages.hand_over(2, true);
        stages.wait(1);
        EXPECT_EQ(stalls, found);
      } else {
        while (!started.load()) std::this_thread::sleep_for(1ms);
      }
    }
    EXPECT_GE(stalls, 1);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);
  }
}

// Only a slice in which nothing is excused counts, and the count starts
// again after the handler returns.
TEST(WaitForAnswer, CountsTheSlicesThatAreNotExcused) {
  std::mutex mutex;
  std::condition_variable cv;
  std::unique_lock lock(mutex);
  int asked = 0, stalls = 0;
  bool ready = false;
  wait_for_answer(
      cv, lock, [&] { return ready; }, [&] { return ++asked <= 5; },
      Deadline{2, std::chrono::milliseconds(1)},
      [&] {
        if (++stalls == 2) ready = true;
      });
  EXPECT_EQ(stalls, 2);
  EXPECT_EQ(asked, 9);  // five excused slices, then two and two
}

TEST(FrameStagesTest, TakesNoSignal) {
  bool blocked[2] = {false, false};
  {
    const auto look = [&blocked](std::size_t stage) {
      return [&blocked, stage](std::int64_t) {
        sigset_t mask;
        pthread_sigmask(SIG_SETMASK, nullptr, &mask);
        blocked[stage] = sigismember(&mask, SIGTERM) == 1 && sigismember(&mask, SIGINT) == 1;
      };
    };
    FrameStages stages({{look(0), "first"}, {look(1), "second"}}, 1);
    stages.hand_over(1, true);
    stages.wait(0);
  }
  EXPECT_TRUE(blocked[0]);
  EXPECT_TRUE(blocked[1]);
  // The starting thread's own mask is as it was.
  sigset_t mask;
  pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  EXPECT_EQ(sigismember(&mask, SIGTERM), 0);
}

}  // namespace
}  // namespace kiv::tool::analysis
