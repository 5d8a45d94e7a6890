// The pure kernels on the inputs that only bad data or an unset object give
// them: conversions to bin and band numbers must stay in range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "bands/bark/bark_kernel.h"
#include "bands/flatness/flatness_kernel.h"
#include "bands/mel/mel_kernel.h"

namespace kiv::test {
namespace {

// Calls the band-splitting kernels directly, without a host, on ordinary values and on NaN,
// infinities, zero sizes and negative rates. Converting a NaN or an out-of-range double to an
// integer is undefined in C++, so the kernels have to catch such values before they become an
// index. Each test walks a table of inputs and compares the resulting bin or band numbers exactly.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The bin is freq * fft_size / sample_rate, rounded and held to 0 through n - 1. 250 Hz gives 5.8,
// so bin 6; 22050 Hz gives 512, held to 511. With n = 0 that range is empty and the answer is
// still 0.
TEST(FlatnessKernel, EdgeBinIsTheNearestBinInsideTheFrame) {
  struct Case {
    double freq, sample_rate;
    int32_t fft_size, n, expected;
  } cases[] = {
      {250.0, 44100.0, 1024, 512, 6},
      {21.5, 44100.0, 1024, 512, 0},  // 0.4992 bins: rounds down to bin 0
      {21.6, 44100.0, 1024, 512, 1},
      {-100.0, 44100.0, 1024, 512, 0},
      {-kInf, 44100.0, 1024, 512, 0},
      {kNaN, 44100.0, 1024, 512, 0},
      {22050.0, 44100.0, 1024, 512, 511},
      {1e300, 44100.0, 1024, 512, 511},
      {kInf, 44100.0, 1024, 512, 511},
      {4000.0, 44100.0, 1024, 1, 0},
      {4000.0, 44100.0, 1024, 0, 0},  // no frame seen yet
      {4000.0, 0.0, 1024, 512, 0},    // before the first set-up
      {4000.0, 44100.0, 0, 512, 0},
      {4000.0, kNaN, 1024, 512, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.freq << " Hz, sr " << c.sample_rate << ", N " << c.fft_size << ", n " << c.n);
    EXPECT_EQ(kiv::bands::flatness::edge_bin(c.freq, c.sample_rate, c.fft_size, c.n), c.expected);
  }
}

// Bands of bin values, lo = 0 and hi = the last value. The product of the
// scaled values (each times 0.0025) leaves the range of a double in the
// wide and quiet bands and in the loud ones; the flatness must not.
TEST(FlatnessKernel, GeometricMeanSurvivesAProductOutOfRange) {
  enum Expect { kValue, kZero, kNotANumber };
  auto repeat = [](std::vector<double> pattern, std::size_t times) {
    std::vector<double> v;
    for (std::size_t i = 0; i < times; ++i) v.insert(v.end(), pattern.begin(), pattern.end());
    return v;
  };
  auto with = [](std::vector<double> v, std::size_t k, double value) {
    v.at(k) = value;
    return v;
  };
  struct Case {
    const char* name;
    std::vector<double> bins;
    Expect expect;
    double value;  // for kValue
  } cases[] = {
      {"a flat band", std::vector<double>(8, 1.0), kValue, 1.0},
      {"1 and 4: root 2 over mean 2.5", {1.0, 4.0}, kValue, 0.8},
      {"1 and 4 over 400 bins, whose product underflows to 0", repeat({1.0, 4.0}, 200), kValue,
       0.8},
      {"white-noise-like magnitudes of 10^-4 over 1000 bins", std::vector<double>(1000, 1e-4),
       kValue, 1.0},
      {"a product that ends subnormal", {4e-158, 4e-158}, kValue, 1.0},
      {"one subnormal bin", {1e-310}, kValue, 1.0},
      {"a product that overflows", std::vector<double>(3, 1e300), kValue, 1.0},
      {"1 and 4 over 400 loud bins", repeat({1e200, 4e200}, 200), kValue, 0.8},
      {"a zero bin in a band whose product underflows", with(repeat({1.0, 4.0}, 200), 7, 0.0),
       kZero, 0.0},
      {"a zero bin in a short band", {1.0, 0.0, 1.0}, kZero, 0.0},
      {"one negative value in a band whose product underflows",
       with(repeat({1.0, 4.0}, 200), 3, -4.0), kNotANumber, 0.0},
      {"a not-a-number bin in a wide band", with(repeat({1.0, 4.0}, 200), 5, kNaN), kNotANumber,
       0.0},
      {"an infinite bin", {1.0, kInf, 1.0}, kNotANumber, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& bins = c.bins;
    const double v = kiv::bands::flatness::band_flatness(0, static_cast<int32_t>(bins.size()) - 1,
                                                         [&](int32_t k) { return bins[k]; });
    switch (c.expect) {
      case kValue:
        // The logarithms of a wide band add a rounding per bin.
        EXPECT_NEAR(v, c.value, 1e-12);
        break;
      case kZero:
        EXPECT_EQ(v, 0.0);
        break;
      case kNotANumber:
        EXPECT_TRUE(std::isnan(v)) << v;
        break;
    }
  }
}

TEST(BarkKernel, BandIsTheTruncatedBarkValueBelow25) {
  struct Case {
    double freq;
    // -1 means the frequency belongs to no band; a caller must test for it before indexing.
    int32_t expected;
  } cases[] = {
      {0.0, 0},      {86.1, 0},     {129.2, 1}, {-50.0, 0},  // just below 0 truncates to 0
      {26000.0, 24}, {27000.0, -1}, {kInf, -1}, {kNaN, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.freq);
    EXPECT_EQ(kiv::bands::bark::band_of(c.freq), c.expected);
  }
}

TEST(MelKernel, ABankOfUnknownSizesIsEmptyAndFinite) {
  double freqs[kiv::bands::mel::kTableSize], values[kiv::bands::mel::kTableSize],
      norms[kiv::bands::mel::kTableSize];
  int32_t bins[kiv::bands::mel::kTableSize];
  const kiv::bands::mel::FilterTable t{freqs, bins, values, norms};
  struct Case {
    double sample_rate;
    int32_t fft_size;
  } cases[] = {{0.0, 0}, {44100.0, 0}, {0.0, 1024}, {kNaN, 1024}, {kInf, 1024}, {-44100.0, 1024}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sample_rate << " " << c.fft_size);
    // Values no correct result contains, so an entry that build leaves untouched fails the checks
    // below; NaN compares unequal even to itself.
    std::fill(std::begin(bins), std::end(bins), -1);
    std::fill(std::begin(norms), std::end(norms), kNaN);
    kiv::bands::mel::build(t, 8, c.sample_rate, c.fft_size,
                           kiv::bands::mel::mel(c.sample_rate * 0.5));
    // 8 bands have 10 edges, since each triangle shares its edges with its neighbours.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(bins[i], 0) << i;
    for (int b = 0; b < 8; ++b) EXPECT_EQ(norms[b], 0.0) << b;
  }
}

}  // namespace
}  // namespace kiv::test
