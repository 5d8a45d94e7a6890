// kiv.freqpeak~ through the host: the peaks of a frame as frequency and
// amplitude pairs.
#include <cmath>
#include <limits>
#include <optional>

#include "list_rig.h"

namespace kiv::test {
namespace {

// Feeds hand-made spectra to one peak-finding object and checks the frequency and amplitude atoms
// it sends. The rig's frame call runs the object's routine, which fills a store of pairs, and then
// the scheduler, which sends that store as a list. Tests of pending lists and failed allocations
// take the two steps apart. The store outlives a frame, so frequencies from earlier frames can
// turn up in later lists.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kSampleRate = 44100.0;

// The frequency of one bin step in a frame of n bins.
double hz_per_bin(int n) { return (kSampleRate / n) * 0.5; }

// An FFT size of 128 goes with frames of 64 bins. Without real_imag the right inlet stays
// unconnected and the left input is read as amplitude.
SpectralRig::Options options(bool real_imag = false) {
  return {
      .fft_size = 128, .hop_size = 32, .sample_rate = kSampleRate, .connected = {true, real_imag}};
}

// Exact comparison, except that two NaNs count as equal: NaN == NaN is false, and one case expects
// a NaN frequency.
bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

class FreqpeakTest : public HostTest {};

// The peak is the vertex of a parabola through three raw bins a, b, c: offset (a - c) / 2 / (a -
// 2b + c), height b - (a - c) * offset / 4. With 0, 4, 3 at bins 19 to 21 the offset is -1.5 / -5
// = 0.3 and the height 4 + 3 * 0.3 / 4 = 4.225. The amplitude is the height's root over the bin
// count: 16384 in 64 bins gives 128 / 64 = 2, limited to 1.
TEST_F(FreqpeakTest, FindsAndRefinesThePeaksOfAFrame) {
  struct Pair {
    double freq, amp;
  };
  struct Case {
    const char* name;
    std::vector<double> left, right;
    // The 14.5 of the negative-height case comes from 4, 2, 0.5 at bins 10 to 12: offset 1.75 /
    // 0.5 = 3.5 from bin 11, height 2 - 3.5 * 3.5 / 4 = -1.0625, which has no real root. On a
    // straight line such as 4, 3, 2 the denominator is 0, so there is no vertex.
    std::vector<Pair> expected;
  } cases[] = {
      {"isolated bin: offset 0, height 1",
       bins(64, {{20, 1.0}}),
       {},
       {{20 * hz_per_bin(64), 1.0 / 64}}},
      {"two equal bins: one peak between them, height 9/8",
       bins(64, {{20, 1.0}, {21, 1.0}}),
       {},
       {{20.5 * hz_per_bin(64), std::sqrt(9.0 / 8.0) * (1.0 / 64)}}},
      {"a raw maximum below the smoothed peak centres the parabola on it",
       bins(64, {{20, 4.0}, {21, 3.0}}),
       {},
       {{20.3 * hz_per_bin(64), std::sqrt(4.225) * (1.0 / 64)}}},
      {"amplitude input reports the root of the height",
       bins(64, {{20, 4.0}}),
       {},
       {{20 * hz_per_bin(64), 2.0 / 64}}},
      {"real/imaginary input works on the power",
       bins(64, {{20, 3.0}}),
       bins(64, {{20, 4.0}}),
       {{20 * hz_per_bin(64), 5.0 / 64}}},
      {"bin 7 is the lowest candidate", bins(64, {{7, 1.0}}), {}, {{7 * hz_per_bin(64), 1.0 / 64}}},
      {"bin 6 is never a peak", bins(64, {{6, 1.0}}), {}, {}},
      {"bin n - 3 is the highest candidate",
       bins(64, {{61, 1.0}}),
       {},
       {{61 * hz_per_bin(64), 1.0 / 64}}},
      {"bin n - 2 is never a peak", bins(64, {{62, 1.0}}), {}, {}},
      {"an all-zero frame has no peak", bins(64, {}), {}, {}},
      {"a smoothed value equal to the threshold is no peak", bins(64, {{20, 0.02}}), {}, {}},
      {"a frame below 10 bins has no peak", bins(9, {{7, 1.0}}), {}, {}},
      {"an amplitude of 1 or more is limited to 1",
       bins(64, {{20, 16384.0}}),
       {},
       {{20 * hz_per_bin(64), 1.0}}},
      {"a negative interpolated height gives amplitude 0",
       bins(16, {{9, -16.0}, {10, 4.0}, {11, 2.0}, {12, 0.5}}),
       {},
       {{14.5 * hz_per_bin(16), 0.0}}},
      {"a peak on a straight line is dropped and its slot reused",
       bins(24, {{8, -3}, {9, -4}, {10, 4}, {11, 3}, {12, 2}, {19, 8}}),
       {},
       {{19 * hz_per_bin(24), std::sqrt(8.0) * (1.0 / 24)}}},
      {"a not-a-number bin ends the scan for the frame", bins(64, {{10, kNaN}, {20, 1.0}}), {}, {}},
      {"a not-a-number bin after a peak keeps it",
       bins(64, {{20, 1.0}, {40, kNaN}}),
       {},
       {{20 * hz_per_bin(64), 1.0 / 64}}},
      {"an infinite bin is no peak", bins(64, {{20, kInf}}), {}, {}},
      {"a falling infinity leaves a peak with no position and amplitude 0",
       bins(64, {{20, 1.0}, {21, -kInf}}),
       {},
       {{kNaN, 0.0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object per case, because frequencies left in a shared store would break the zero check
    // on unused slots.
    ListRig r(host, "kiv.freqpeak~", options(!c.right.empty()));
    const auto list = r.frame(c.left, c.right);
    ASSERT_EQ(list.size(), 64u);  // "autolength" off: 2 x "peaks" atoms
    for (std::size_t i = 0; i < 32; ++i) {
      SCOPED_TRACE(i);
      if (i < c.expected.size()) {
        EXPECT_TRUE(same(list[2 * i], c.expected[i].freq)) << list[2 * i];
        EXPECT_TRUE(same(list[2 * i + 1], c.expected[i].amp)) << list[2 * i + 1];
      } else {
        EXPECT_EQ(list[2 * i], 0.0);  // never written since the store was made
        EXPECT_EQ(list[2 * i + 1], 0.0);
      }
    }
  }
}

// Slots fill from the lowest bin up, not by height: the bump of 9 at bin 35 is lost while the
// bumps of 1 at bins 10 and 20 are kept.
TEST_F(FreqpeakTest, ReportsTheLowestPeaksUpToPeaks) {
  ListRig r(host, "kiv.freqpeak~ @peaks 4", options());
  const auto list = r.frame(bins(64, {{10, 1}, {15, 9}, {20, 1}, {25, 9}, {30, 1}, {35, 9}}));
  ASSERT_EQ(list.size(), 8u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list[2 * i], (10 + 5 * i) * hz_per_bin(64)) << i;
}

TEST_F(FreqpeakTest, PeaksIsLimitedTo4Through256) {
  struct Case {
    const char* text;
    t_atom_long expected;
  } cases[] = {{"peaks 3", 4},     {"peaks 4", 4},      {"peaks -7", 4},   {"peaks 100", 100},
               {"peaks 256", 256}, {"peaks 1000", 256}, {"peaks 12.9", 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ListRig r(host, "kiv.freqpeak~", options());
    r.send(c.text);
    const auto value = host.get_attribute(r.object(), "peaks");
    ASSERT_EQ(value.size(), 1u);
    EXPECT_EQ(atom_getlong(&value[0]), c.expected);
    // With "autolength" off even an empty frame sends the whole store, so the list length shows
    // the limit reached the store and not just the attribute.
    EXPECT_EQ(r.frame(bins(64, {})).size(), static_cast<std::size_t>(2 * c.expected));
  }
}

TEST_F(FreqpeakTest, OnlyAChangeOfPeaksReplacesTheStore) {
  ListRig r(host, "kiv.freqpeak~", options());
  const double f20 = 20 * hz_per_bin(64);
  EXPECT_EQ(r.frame(bins(64, {{20, 1.0}}))[0], f20);
  // A frame without peaks leaves the frequencies of the store as they were.
  auto list = r.frame(bins(64, {}));
  EXPECT_EQ(list[0], f20);
  EXPECT_EQ(list[1], 0.0);
  // 32 is already the value in force, so the store and its old frequency must survive.
  r.send("peaks 32");
  EXPECT_EQ(r.frame(bins(64, {}))[0], f20);
  // A new value gives a new store, all zeros.
  r.send("peaks 33");
  list = r.frame(bins(64, {}));
  EXPECT_EQ(list.size(), 66u);
  EXPECT_EQ(list[0], 0.0);
}

TEST_F(FreqpeakTest, AListPendingWhenPeaksGrowsIsNoLongerThanItsStore) {
  ListRig r(host, "kiv.freqpeak~", options());
  // Runs the frame but not the scheduler, so the list is still pending when "peaks" changes.
  r.rig().run(bins(64, {{20, 1.0}}));
  r.send("peaks 100");
  host.run_clocks();
  ASSERT_EQ(r.recorder.messages.size(), 1u);
  // Still 32 pairs: reading 100 pairs here would run past the end of the old store.
  EXPECT_EQ(r.recorder.numbers(0).size(), 64u);
  EXPECT_EQ(r.recorder.numbers(0)[0], 20 * hz_per_bin(64));
  EXPECT_EQ(r.frame(bins(64, {})).size(), 200u);
}

TEST_F(FreqpeakTest, AutolengthSendsOnlyTheFoundPairs) {
  const auto five = bins(64, {{10, 1}, {20, 1}, {30, 1}, {40, 1}, {50, 1}});
  const auto two = bins(64, {{15, 1}, {25, 1}});
  {
    SCOPED_TRACE("on");
    ListRig r(host, "kiv.freqpeak~ @autolength 1", options());
    EXPECT_EQ(r.frame(five).size(), 10u);
    const auto list = r.frame(two);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], 15 * hz_per_bin(64));
    EXPECT_EQ(list[2], 25 * hz_per_bin(64));
    // No peak at all: the whole store goes out.
    const auto none = r.frame(bins(64, {}));
    ASSERT_EQ(none.size(), 64u);
    // Bin 15 is left from the frame before; amplitudes are cleared even when no peak is found.
    EXPECT_EQ(none[0], 15 * hz_per_bin(64));
    EXPECT_EQ(none[1], 0.0);
  }
  {
    SCOPED_TRACE("off");
    ListRig r(host, "kiv.freqpeak~", options());
    r.frame(five);
    const auto list = r.frame(two);
    ASSERT_EQ(list.size(), 64u);
    // Slots 2 to 4 keep the first frame's frequencies with amplitude 0.
    for (int i = 2; i < 5; ++i) {
      // Slot 2 held the third peak of the first frame: 10 + 10 * 2 = bin 30.
      EXPECT_EQ(list[2 * i], (10 + 10 * i) * hz_per_bin(64)) << i;
      EXPECT_EQ(list[2 * i + 1], 0.0) << i;
    }
  }
}

TEST_F(FreqpeakTest, ThresholdIsClippedAtZero) {
  ListRig r(host, "kiv.freqpeak~ @threshold -1", options());
  const auto value = host.get_attribute(r.object(), "threshold");
  ASSERT_EQ(value.size(), 1u);
  EXPECT_EQ(atom_getfloat(&value[0]), 0.0);
  // At threshold 0 any positive bump is a peak, and zeros are none.
  EXPECT_EQ(r.frame(bins(64, {{20, 1e-300}}))[1], std::sqrt(1e-300) * (1.0 / 64));
  EXPECT_EQ(r.frame(bins(64, {}))[1], 0.0);
}

TEST_F(FreqpeakTest, AFailedAllocationAnalysesNothingUntilTheNextSetUp) {
  ListRig r(host, "kiv.freqpeak~", options());
  // Counted before the first frame, since the buffers are allocated there and not at set-up.
  const auto blocks = host.live_blocks();
  const auto peak = bins(64, {{20, 1.0}});
  // ListRig::frame would report a failure when no list arrives, so this runs the two steps itself
  // and expects silence.
  auto frame_without_list = [&](const char* what) {
    SCOPED_TRACE(what);
    const auto before = r.recorder.messages.size();
    r.rig().run(peak);
    host.run_clocks();
    EXPECT_EQ(r.recorder.messages.size(), before);
  };
  // The first frame allocates positions, heights and the store; the
  // second of these fails.
  host.fail_allocation(2);
  frame_without_list("failed first allocation");
  // The block that was allocated before the failure has been given back.
  EXPECT_EQ(host.live_blocks(), blocks);
  // No retry on the following frame; a restart is needed first.
  frame_without_list("next frame");
  r.rig().restart();
  EXPECT_EQ(r.frame(peak).size(), 64u);
  EXPECT_EQ(host.live_blocks(), blocks + 3);
  // A failed reallocation after a change of "peaks" keeps the old buffers.
  r.send("peaks 8");
  host.fail_allocation(3);
  frame_without_list("failed reallocation");
  // Three blocks, not five: the two new ones are freed and the old three stay.
  EXPECT_EQ(host.live_blocks(), blocks + 3);
  r.rig().restart();
  EXPECT_EQ(r.frame(peak).size(), 16u);
  EXPECT_TRUE(errors().empty());
}

TEST_F(FreqpeakTest, TakesAttributeSettingsInTheBox) {
  ListRig r(host, "kiv.freqpeak~ @peaks 5 @threshold 0.5 @autolength 1", options());
  EXPECT_EQ(atom_getlong(&host.get_attribute(r.object(), "peaks")[0]), 5);
  EXPECT_EQ(atom_getfloat(&host.get_attribute(r.object(), "threshold")[0]), 0.5);
  EXPECT_EQ(atom_getlong(&host.get_attribute(r.object(), "autolength")[0]), 1);
  // Bin 20 at 1 smooths to 0.5, not above the threshold.
  EXPECT_EQ(r.frame(bins(64, {{20, 1.0}})).size(), 10u);
  // 1.1 smooths to 0.55, above 0.5, so one pair goes out; the frame before had no peak and sent
  // all 5 pairs.
  EXPECT_EQ(r.frame(bins(64, {{20, 1.1}})).size(), 2u);
}

}  // namespace
}  // namespace kiv::test
