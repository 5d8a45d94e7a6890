// kiv.bark~ through the host: band sums in the 25 Bark bands.
#include <cmath>
#include <limits>

#include "list_rig.h"

namespace kiv::test {
namespace {

// Sends short runs of frames through a kiv.bark~ object in a simulated host and compares the list
// it sends with 25 expected band values. Each case builds its input with bins(), its rig settings
// with at() and its expected list with bands(). Every rig holds a new object, so sums can carry
// over only between frames sent to the same rig.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Weight of one bin in its band's sum: an amplitude of 2 alone in band 0 gives 2/30.
constexpr double kThirtieth = 0.03333333333333333;

// The bin step follows the length of the frame sent, not fft_size: 4 bins at 8 kHz are 8000 / (2 ×
// 4) = 1000 Hz apart.
SpectralRig::Options at(double sample_rate, bool real_imag = false) {
  return {.fft_size = 1024,
          .hop_size = 256,
          .sample_rate = sample_rate,
          .connected = {true, real_imag}};
}

// 25 band values, all 0 but the given ones.
std::vector<double> bands(std::initializer_list<std::pair<std::size_t, double>> set) {
  return kiv::test::bins(25, set);
}

class BarkTest : public HostTest {};

TEST_F(BarkTest, PutsEachBinInTheBandOfItsBarkValue) {
  struct Case {
    const char* name;
    double sample_rate;
    // An empty right side leaves the second inlet unconnected, so left is taken as amplitudes
    // rather than real parts.
    std::vector<double> left, right;
    std::vector<double> expected;
  } cases[] = {
      // 44.1 kHz, 512 bins: a bin step of about 43 Hz.
      {"bin 0 lies in band 0", 44100.0, bins(512, {{0, 1.0}}), {}, bands({{0, kThirtieth}})},
      {"bin 2 lies in band 0", 44100.0, bins(512, {{2, 1.0}}), {}, bands({{0, kThirtieth}})},
      {"bin 3 lies in band 1", 44100.0, bins(512, {{3, 1.0}}), {}, bands({{1, kThirtieth}})},
      {"the top bin lies in band 24",
       44100.0,
       bins(512, {{511, 1.0}}),
       {},
       bands({{24, kThirtieth}})},
      // 96 kHz: from about 26.7 kHz on a bin has no band.
      {"18.75 kHz lies in band 24",
       96000.0,
       bins(512, {{200, 1.0}}),
       {},
       bands({{24, kThirtieth}})},
      {"28.1 kHz lies in no band", 96000.0, bins(512, {{300, 1.0}}), {}, bands({})},
      {"47.9 kHz lies in no band", 96000.0, bins(512, {{511, 1.0}}), {}, bands({})},
      // 8 kHz, 4 bins of 1000 Hz: most bands hold no bin and stay 0.
      {"bins at 0, 1, 2 and 3 kHz",
       8000.0,
       std::vector<double>(4, 1.0),
       {},
       bands({{0, kThirtieth}, {8, kThirtieth}, {13, kThirtieth}, {15, kThirtieth}})},
      {"a frame of one bin", 44100.0, {2.0}, {}, bands({{0, 2.0 * kThirtieth}})},
      {"bins of a band add up in order",
       44100.0,
       bins(512, {{0, 1.0}, {1, 2.0}}),
       {},
       bands({{0, 2.0 * kThirtieth + 1.0 * kThirtieth}})},
      {"real/imaginary input sums the magnitude", 44100.0, bins(512, {{3, 3.0}}),
       bins(512, {{3, 4.0}}), bands({{1, 5.0 * kThirtieth}})},
      {"a negative amplitude sum is reported as 0",
       44100.0,
       bins(512, {{0, 1.0}, {3, -1.0}}),
       {},
       bands({{0, kThirtieth}})},
      {"a not-a-number amplitude sum is reported as 0",
       44100.0,
       bins(512, {{3, kNaN}, {20, 1.0}}),
       {},
       bands({{7, kThirtieth}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ListRig r(host, "kiv.bark~", at(c.sample_rate, !c.right.empty()));
    // The comparison is exact, so expected sums weight each bin before adding; (2 + 1) / 30 could
    // round differently from 2/30 + 1/30.
    EXPECT_EQ(r.frame(c.left, c.right), c.expected);
  }
}

// Amplitude input turns a not-a-number sum into 0, while here it reaches the list. It needs its
// own test because NaN equals nothing, itself included, so whole lists cannot be compared.
TEST_F(BarkTest, RealImaginarySumsPassNotANumber) {
  ListRig r(host, "kiv.bark~", at(44100.0, true));
  const auto list = r.frame(bins(512, {{3, kNaN}}), bins(512, {}));
  ASSERT_EQ(list.size(), 25u);
  EXPECT_TRUE(std::isnan(list[1]));
  // The NaN stays in the band of bin 3.
  EXPECT_EQ(list[0], 0.0);
}

TEST_F(BarkTest, EveryFrameStartsFromZeroedSums) {
  ListRig r(host, "kiv.bark~", at(44100.0));
  // Fills the sums with non-zero values; any left over would show in the next list.
  r.frame(std::vector<double>(512, 1.0));
  EXPECT_EQ(r.frame(bins(512, {{3, 1.0}})), bands({{1, kThirtieth}}));
}

}  // namespace
}  // namespace kiv::test
