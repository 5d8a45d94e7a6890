// kiv.slope~ through the host: the least-squares slope of each frame about
// the fixed centre sr/4, on the bin values or their base-10 logarithms.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "host_fixture.h"
#include "spectral/slope/slope_record.h"

namespace kiv::test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The frame value, checked to fill the whole vector.
double frame_value(const std::vector<double>& out) {
  EXPECT_FALSE(out.empty());
  if (out.empty()) return kNaN;
  for (double v : out) {
    if (std::isnan(out[0])) {
      EXPECT_TRUE(std::isnan(v));
    } else {
      EXPECT_EQ(v, out[0]);
    }
  }
  return out[0];
}

class SpectralSlopeTest : public HostTest {};

TEST_F(SpectralSlopeTest, FitsTheBinValues) {
  // With n = 4 and sample rate 8 the abscissae are −2, −1, 0, 1 (16: twice
  // those); every sum below is of small integers or halves, so numerator and
  // denominator are exact and the quotient is the correctly rounded one.
  // clang-format off
  struct Case {
    const char* name;
    std::string box;
    double sample_rate;
    std::vector<bool> connected;
    std::vector<double> left, right;
    double expected;
  } cases[] = {
      {"a rising line",   "kiv.slope~", 8,  {true, false}, {0, 1, 2, 3},  {}, 5.0 / 6.0},
      {"a falling line",  "kiv.slope~", 8,  {true, false}, {3, 2, 1, 0},  {}, -5.0 / 6.0},
      {"a flat frame",    "kiv.slope~", 8,  {true, false}, {5, 5, 5, 5},  {}, 0.0},
      {"twice the sample rate halves the slope", "kiv.slope~", 16, {true, false}, {0, 1, 2, 3}, {}, 5.0 / 12.0},
      {"negative amplitudes are fitted as delivered", "kiv.slope~", 8, {true, false}, {0, -1, -2, -3}, {}, -5.0 / 6.0},
      {"powers of real and imaginary parts", "kiv.slope~", 8, {true, true}, {1, 1, 1, 1}, {0, 1, 0, 1}, 1.0 / 6.0},
      {"powers, not magnitudes", "kiv.slope~", 8, {true, true}, {0, 1, 2, 3}, {0, 0, 0, 0}, 15.0 / 6.0},
      {"one bin",         "kiv.slope~", 8,  {true, false}, {4},           {}, 0.0},
      {"one bin, logarithmic", "kiv.slope~ @mode 1", 8, {true, true}, {4}, {0}, 0.0},
      // log10 of exact powers of ten is exact.
      {"logarithmic fit of amplitudes", "kiv.slope~ @mode 1", 8, {true, false}, {1, 10, 100, 1000}, {}, 5.0 / 6.0},
      {"logarithmic fit of powers", "kiv.slope~ @mode 1", 8, {true, true}, {1, 10, 100, 1000}, {0, 0, 0, 0}, 10.0 / 6.0},
      {"any non-zero mode is logarithmic", "kiv.slope~ @mode -3", 8, {true, false}, {1, 10, 100, 1000}, {}, 5.0 / 6.0},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpectralRig rig(host, c.box,
                    {.fft_size = 8, .sample_rate = c.sample_rate, .connected = c.connected});
    EXPECT_EQ(frame_value(rig.run(c.left, c.right)), c.expected);
  }
}

TEST_F(SpectralSlopeTest, LogarithmsOfRootPowers) {
  // Real parts 1, √10, 10, √1000: the squares are powers of ten up to one
  // rounding each, whose logarithms then differ from 0, 1, 2, 3 by about an
  // ulp; the slope moves by no more than a few ulps of 5/6.
  const std::vector<double> re = {1, std::sqrt(10.0), 10, std::sqrt(1000.0)}, im(4, 0.0);
  SpectralRig log_rig(host, "kiv.slope~ @mode 1", {.fft_size = 8, .connected = {true, true}});
  EXPECT_NEAR(frame_value(log_rig.run(re, im)), 5.0 / 6.0, 4e-16);
  // Linear: powers 1, 10, 100, 1000, mean 277.75, numerator 1543.5.
  SpectralRig linear(host, "kiv.slope~", {.fft_size = 8, .connected = {true, true}});
  EXPECT_NEAR(frame_value(linear.run(re, im)), 1543.5 / 6.0, 1e-12);
}

TEST_F(SpectralSlopeTest, ALogarithmicFitOfAZeroBinIsNotANumber) {
  struct Case {
    const char* name;
    std::string box;
    std::vector<double> re;
    bool nan;
  } cases[] = {
      {"one zero bin", "kiv.slope~ @mode 1", {1, 0, 2, 3}, true},
      {"a silent frame", "kiv.slope~ @mode 1", {0, 0, 0, 0}, true},
      {"a silent frame, linear", "kiv.slope~", {0, 0, 0, 0}, false},
      {"a not-a-number bin", "kiv.slope~", {1, kNaN, 2, 3}, true},
      {"an infinite bin", "kiv.slope~", {1, kInf, 2, 3}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpectralRig rig(host, c.box, {.fft_size = 8, .connected = {true, true}});
    const double value = frame_value(rig.run(c.re, std::vector<double>(c.re.size(), 0.0)));
    if (c.nan)
      EXPECT_TRUE(std::isnan(value)) << value;
    else
      EXPECT_EQ(value, 0.0);
  }
}

TEST_F(SpectralSlopeTest, FramesUpToTheFftSize) {
  // y_i = i over n bins at sample rate 2n: b = 1, abscissae i − n/2. The
  // sums are of integers below 2^53, so the value is exact:
  // N = Σ (i − (n−1)/2)(i − n/2) = n(n²−1)/12, D = Σ (i − n/2)² = n(n²+2)/12.
  SpectralRig rig(host, "kiv.slope~", {.fft_size = 512, .sample_rate = 1024.0});
  std::vector<double> frame(512);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<double>(i);
  const double n = 512.0;
  EXPECT_EQ(frame_value(rig.run(frame)), (n * (n * n - 1.0) / 12.0) / (n * (n * n + 2.0) / 12.0));
  EXPECT_TRUE(rig.run({}).empty());
}

TEST_F(SpectralSlopeTest, AModeChangeTakesEffectAtTheNextFrame) {
  SpectralRig rig(host, "kiv.slope~", {.fft_size = 8, .connected = {true, true}});
  const std::vector<double> re = {1, 1, 1, 1}, im = {0, 1, 0, 1};
  EXPECT_EQ(frame_value(rig.run(re, im)), 1.0 / 6.0);
  const t_atom log_mode = host::make_long(1);
  ASSERT_TRUE(host.set_attribute(rig.object(), "mode", {&log_mode, 1}));
  // log10 of powers 1, 2, 1, 2: deviations ±log10(2)/2 against −2, −1, 0, 1.
  EXPECT_DOUBLE_EQ(frame_value(rig.run(re, im)), std::log10(2.0) / 6.0);
}

TEST_F(SpectralSlopeTest, GivesZerosOutsideAContainerOrWithoutTheLeftInlet) {
  struct Case {
    const char* name;
    std::int32_t fft_size;
    std::vector<bool> connected;
  } cases[] = {
      {"outside a container", 0, {true, true}},
      {"right inlet only", 8, {false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpectralRig rig(host, "kiv.slope~", {.fft_size = c.fft_size, .connected = c.connected});
    EXPECT_EQ(rig.run({0, 1, 2, 3}, {1, 1, 1, 1}), (std::vector<double>{0, 0, 0, 0}));
  }
}

TEST_F(SpectralSlopeTest, AMissingArrayGivesTheZeroRoutine) {
  for (int failing : {1, 2}) {
    SCOPED_TRACE(failing);
    SpectralRig rig(host, "kiv.slope~", {.fft_size = 8});
    host.fail_allocation(failing);
    rig.restart();
    EXPECT_TRUE(rig.chain().has_routine(0));
    EXPECT_EQ(rig.run({0, 1, 2, 3}), (std::vector<double>{0, 0, 0, 0}));
    rig.restart();
    EXPECT_EQ(frame_value(rig.run({0, 1, 2, 3})), 5.0 / 6.0);
  }
}

TEST_F(SpectralSlopeTest, ModeIsStoredUnclippedAsAThirtyTwoBitInteger) {
  const auto info = host.class_info("kiv.slope~");
  ASSERT_TRUE(info.has_value());
  ASSERT_EQ(info->attributes.size(), 2u);
  const auto& mode = info->attributes[1];
  EXPECT_EQ(mode.name, "mode");
  EXPECT_EQ(mode.type, "long");
  EXPECT_FALSE(mode.clip_min.has_value());
  EXPECT_FALSE(mode.clip_max.has_value());
  const std::vector<std::pair<std::string, std::string>> properties = {
      {"style", "enumindex"}, {"enumvals", "Linear Log"}, {"label", "Mode"}};
  EXPECT_EQ(mode.properties, properties);

  t_object* x = host.create("kiv.slope~");
  EXPECT_EQ(atom_getlong(&host.get_attribute(x, "mode")[0]), 0);
  const t_atom seven = host::make_long(7);
  EXPECT_TRUE(host.set_attribute(x, "mode", {&seven, 1}));
  EXPECT_EQ(atom_getlong(&host.get_attribute(x, "mode")[0]), 7);
  host.destroy(x);
}

TEST_F(SpectralSlopeTest, KeepsItsFieldsInTheStatedOrder) {
  using Fields = spectral::slope::t_slope;
  SpectralRig rig(
      host, "kiv.slope~ @mode 5",
      {.fft_size = 16, .hop_size = 4, .sample_rate = 44100.0, .connected = {true, true}});
  const auto* x = reinterpret_cast<const Fields*>(rig.object());
  EXPECT_EQ(x->pfft, rig.container()->object());
  EXPECT_EQ(x->fft_size, 16);
  EXPECT_EQ(x->hop_size, 4);
  EXPECT_EQ(x->overlap, 4);
  EXPECT_EQ(x->sr, 44100.0);
  EXPECT_EQ(x->input_mode, 2);
  EXPECT_EQ(x->mode, 5);
  EXPECT_NE(x->scratch, nullptr);
  EXPECT_NE(x->scratch2, nullptr);
  EXPECT_NE(x->scratch, x->scratch2);
  // scratch2 is allocated and never used: frames leave it as the host's
  // allocation handed it out (all bytes 0xFF in the tests' strict blocks).
  rig.run(std::vector<double>(16, 1.0), std::vector<double>(16, 0.5));
  for (int k = 0; k < 16; ++k)
    EXPECT_EQ(std::bit_cast<std::uint64_t>(x->scratch2[k]), ~std::uint64_t{0}) << k;
}

TEST_F(SpectralSlopeTest, AssistTexts) {
  SpectralRig rig(host, "kiv.slope~", {.fft_size = 8, .connected = {true, false}});
  EXPECT_EQ(host.assist(rig.object(), true, 0),
            "(signal) amplitude input (or root amplitude input)");
  EXPECT_EQ(host.assist(rig.object(), true, 1),
            "nothing expected here, unless you want to provide imaginary input.");
  EXPECT_EQ(host.assist(rig.object(), false, 0), "(signal) spectral slope");
  EXPECT_EQ(host.assist(rig.object(), false, 1),
            "not connected, you might wanna do something about that;-)");
}

}  // namespace
}  // namespace kiv::test
