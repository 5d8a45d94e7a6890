// The two-pass moments kernel: the noise gate, the kept weights, the centroid
// and the central moment sums. Every case below uses weights and offsets
// that are sums of powers of two, so the sums are exact.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "spectral/moments/moments_kernel.h"

namespace {

using kiv::spectral::moments::Moments;
using kiv::spectral::moments::Order;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Scratch arrays start as NaN, as uncleared host memory does, so a bin the
// first pass forgets to write shows in the sums.
std::vector<double> dirty_scratch(std::size_t n) { return std::vector<double>(n, kNaN); }

TEST(MomentsKernel, GatesAmplitudesAndTakesTheSumsAboutTheCentroid) {
  struct Case {
    const char* name;
    std::vector<double> amplitudes;
    double threshold;
    std::vector<double> kept;
    double w, mu, m2, m3, m4;
  } cases[] = {
      {"two equal bins", {0, 1, 0, 1}, 0.0, {0, 1, 0, 1}, 2, 2, 2, 0, 2},
      {"flat frame", {1, 1, 1, 1}, 0.0, {1, 1, 1, 1}, 4, 1.5, 5, 0, 10.25},
      {"lopsided frame", {1, 0, 3, 0}, 0.0, {1, 0, 3, 0}, 4, 1.5, 3, -3, 5.25},
      {"bins equal to the threshold are dropped",
       {0.5, 1, 0.5, 1},
       0.5,
       {0, 1, 0, 1},
       2,
       2,
       2,
       0,
       2},
      {"negative and not-a-number bins weigh 0",
       {-1, kNaN, 2, -kInf},
       0.0,
       {0, 0, 2, 0},
       2,
       2,
       0,
       0,
       0},
      {"nothing above the threshold", {1, 2, 3, 4}, 4.0, {0, 0, 0, 0}, 0, 0, 0, 0, 0},
      {"empty frame", {}, 0.0, {}, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto n = static_cast<std::int32_t>(c.amplitudes.size());
    auto scratch = dirty_scratch(c.amplitudes.size() + 1);
    const Moments third = kiv::spectral::moments::amplitude_moments<Order::kThird>(
        c.amplitudes.data(), n, c.threshold, scratch.data());
    EXPECT_EQ(std::vector<double>(scratch.begin(), scratch.begin() + n), c.kept);
    EXPECT_TRUE(std::isnan(scratch[c.amplitudes.size()])) << "wrote past the frame";
    EXPECT_EQ(third.total_weight, c.w);
    EXPECT_EQ(third.centroid_bins, c.mu);
    EXPECT_EQ(third.m2, c.m2);
    EXPECT_EQ(third.m3, c.m3);
    const Moments fourth = kiv::spectral::moments::amplitude_moments<Order::kFourth>(
        c.amplitudes.data(), n, c.threshold, scratch.data());
    EXPECT_EQ(fourth.m2, c.m2);
    EXPECT_EQ(fourth.m4, c.m4);
  }
}

TEST(MomentsKernel, WeighsRealAndImaginaryPartsByTheirPower) {
  // re = 3, im = 4 weighs 25, not 5: it passes a threshold of 24 and is
  // dropped by one of 25.
  const std::vector<double> re = {0, 5, 0, 3}, im = {0, 0, 0, 4};
  struct Case {
    double threshold;
    std::vector<double> kept;
    double w, mu, m2;
  } cases[] = {
      {24.0, {0, 25, 0, 25}, 50, 2, 50},
      {25.0, {0, 0, 0, 0}, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.threshold);
    auto scratch = dirty_scratch(4);
    const Moments m = kiv::spectral::moments::power_moments<Order::kSecond>(
        re.data(), im.data(), 4, c.threshold, scratch.data());
    EXPECT_EQ(scratch, c.kept);
    EXPECT_EQ(m.total_weight, c.w);
    EXPECT_EQ(m.centroid_bins, c.mu);
    EXPECT_EQ(m.m2, c.m2);
  }
}

TEST(MomentsKernel, AnInfiniteWeightMakesTheCentroidNotANumber) {
  const std::vector<double> a = {0, kInf, 0, 1};
  auto scratch = dirty_scratch(4);
  const Moments m =
      kiv::spectral::moments::amplitude_moments<Order::kFourth>(a.data(), 4, 0.0, scratch.data());
  EXPECT_EQ(m.total_weight, kInf);
  EXPECT_TRUE(std::isnan(m.centroid_bins));
  EXPECT_TRUE(std::isnan(m.m2));
  EXPECT_TRUE(std::isnan(m.m4));
}

}  // namespace
