// kiv.decrease~ through the host: the spectral decrease of each frame above
// the reference bin "binmin", and the clamping of that bin.
#include <cmath>
#include <limits>

#include "host_fixture.h"
#include "spectral/decrease/decrease_record.h"

namespace kiv::test {
namespace {

// Checks the sum of the drops (w_k − w_b) / (k − b) over the bins k above a reference bin b,
// divided by the sum of their weights w_k. A weight is an amplitude or, with both inlets
// connected, a power. The rig runs the frames, and binmin_of reads back the bin the object holds.
// Its limit depends on the FFT size, which the object learns at set-up, so some tests read the bin
// both before and after a chain starts or restarts.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// ASSERT cannot be used in a function that returns a value, so an empty result is reported by
// EXPECT and answered with -999, a bin that no test expects, instead of reading a missing element.
t_atom_long binmin_of(host::Host& host, t_object* x) {
  const auto v = host.get_attribute(x, "binmin");
  EXPECT_EQ(v.size(), 1u);
  return v.empty() ? -999 : atom_getlong(&v[0]);
}

class SpectralDecreaseTest : public HostTest {};

TEST_F(SpectralDecreaseTest, MeasuresTheFallFromTheReferenceBin) {
  // clang-format off
  struct Case {
    const char* name;
    std::string box;
    std::vector<bool> connected;
    std::vector<double> left, right;
    // For 0, 1, 1 from bin 0 the drops are 1/1 + 1/2 = 1.5 and the total is 2, hence 0.75. A total
    // of zero, or no bin above the reference, gives 0 instead of a division by zero. An infinite
    // bin makes both drops and total infinite, and their quotient is NaN.
    double expected;
    double tolerance;  // 0: exact
  } cases[] = {
      // (−0.5/1 − 0.75/2) / 0.75: every step exact but the last division.
      {"a falling frame", "kiv.decrease~", {true, false}, {1, 0.5, 0.25}, {}, -7.0 / 6.0, 0},
      {"bins below the reference do not count", "kiv.decrease~ @binmin 1", {true, false}, {0, 1, 0.5, 0.25}, {}, -7.0 / 6.0, 0},
      {"a rising frame", "kiv.decrease~", {true, false}, {0, 1, 1}, {}, 0.75, 0},
      {"a flat frame", "kiv.decrease~", {true, false}, {2, 2, 2, 2}, {}, 0.0, 0},
      {"nothing above the reference", "kiv.decrease~", {true, false}, {1, 0, 0, 0}, {}, 0.0, 0},
      {"a total of zero above the reference", "kiv.decrease~", {true, false}, {1, 2, -2}, {}, 0.0, 0},
      {"the reference is the last bin", "kiv.decrease~ @binmin 3", {true, false}, {1, 2, 3, 4}, {}, 0.0, 0},
      {"the reference is past the frame", "kiv.decrease~ @binmin 3", {true, false}, {1, 2}, {}, 0.0, 0},
      {"one bin", "kiv.decrease~", {true, false}, {5}, {}, 0.0, 0},
      // Powers 1, 0.25, 0.0625: (−0.75 − 0.9375/2) / 0.3125.
      {"powers of real and imaginary parts", "kiv.decrease~", {true, true}, {1, 0.5, 0.25}, {0, 0, 0}, -3.9, 0},
      // 0.6² + 0.8² is 1 up to a rounding: within a few ulps of −0.3.
      {"a bin of re 0.6, im 0.8 weighs 1", "kiv.decrease~", {true, true}, {1, 0.6, 0}, {0, 0.8, 0.5}, -0.3, 4e-16},
      {"a not-a-number total passes", "kiv.decrease~", {true, false}, {1, kNaN, 1}, {}, kNaN, 0},
      {"an infinite bin", "kiv.decrease~", {true, false}, {1, kInf, 1}, {}, kNaN, 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // FFT size 16 lets the reference bin go up to 16 / 4 − 1 = 3, so the boxes with @binmin 3 keep
    // their value.
    SpectralRig rig(host, c.box, {.fft_size = 16, .connected = c.connected});
    const auto out = rig.run(c.left, c.right);
    // One output sample for each input sample; without this check an empty result would pass the
    // loop below.
    ASSERT_EQ(out.size(), c.left.size());
    for (double v : out) {
      if (std::isnan(c.expected))
        EXPECT_TRUE(std::isnan(v)) << v;
      else if (c.tolerance > 0)
        EXPECT_NEAR(v, c.expected, c.tolerance);
      else
        EXPECT_EQ(v, c.expected);
    }
  }
}

TEST_F(SpectralDecreaseTest, ClampsTheReferenceBinToAQuarterOfTheFftSize) {
  struct Case {
    const char* name;
    std::int32_t fft_size;
    t_atom value;
    // The bin is held between 0 and a quarter of the FFT size minus 1: 1024 / 4 − 1 = 255. At size
    // 2 the integer quotient is 0 and that limit would be −1, so 0 has to win. The low 32 bits of
    // 2^40 are zero, so narrowing before the clamp would give 0 instead of 255.
    t_atom_long expected;
  } cases[] = {
      {"300 with FFT size 1024", 1024, host::make_long(300), 255},
      {"-5", 1024, host::make_long(-5), 0},
      {"255 stays", 1024, host::make_long(255), 255},
      {"10.7 is taken as 10", 1024, host::make_float(10.7), 10},
      {"beyond 32 bits", 1024, host::make_long(t_atom_long{1} << 40), 255},
      {"far below 32 bits", 1024, host::make_long(-(t_atom_long{1} << 40)), 0},
      {"FFT size 4 allows bin 0 only", 4, host::make_long(3), 0},
      {"FFT size 2 never gives a negative bin", 2, host::make_long(3), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpectralRig rig(host, "kiv.decrease~", {.fft_size = c.fft_size});
    // A value out of range is not refused: the setting succeeds and the clamped bin is stored. The
    // rig is built first so that the FFT size is known.
    EXPECT_TRUE(host.set_attribute(rig.object(), "binmin", {&c.value, 1}));
    EXPECT_EQ(binmin_of(host, rig.object()), c.expected);
  }
}

TEST_F(SpectralDecreaseTest, KeepsTheRequestedBinUntilAnFftSizeIsKnown) {
  // No container: the sizes are unknown and nothing is clamped.
  t_object* outside_any = host.create("kiv.decrease~ @binmin 10");
  EXPECT_EQ(binmin_of(host, outside_any), 10);
  {
    host::DspChain outside(8.0, nullptr);
    outside.add(outside_any, {true, false});
    outside.start();
    EXPECT_FALSE(outside.has_routine(0));
    EXPECT_EQ(binmin_of(host, outside_any), 10);
  }
  host.destroy(outside_any);
  // Inside one, the sizes are known from the first set-up on.
  host::Container small(16, 16);
  t_object* x = host.create("kiv.decrease~ @binmin 10", &small);
  // Creation inside the container does not clamp yet; after the chain starts, 10 drops to 16 / 4 −
  // 1 = 3.
  EXPECT_EQ(binmin_of(host, x), 10);
  host::DspChain chain(8.0, &small);
  chain.add(x, {true, false});
  chain.start();
  EXPECT_EQ(binmin_of(host, x), 3);
  host.destroy(x);

  SpectralRig big(host, "kiv.decrease~ @binmin 10", {.fft_size = 1024});
  EXPECT_EQ(binmin_of(host, big.object()), 10);
}

TEST_F(SpectralDecreaseTest, ReclampsTheReferenceBinWhenTheFftSizeChanges) {
  SpectralRig rig(host, "kiv.decrease~ @binmin 200",
                  {.fft_size = 1024, .connected = {false, false}});
  EXPECT_EQ(binmin_of(host, rig.object()), 200);
  // The size is changed directly in the container's record. The object takes it up when the
  // restart runs its set-up again, and the limit falls from 255 to 256 / 4 − 1 = 63.
  reinterpret_cast<t_pfftpub*>(rig.container()->object())->x_fftsize = 256;
  rig.restart();
  // Also without a routine: nothing is connected.
  EXPECT_FALSE(rig.chain().has_routine(0));
  EXPECT_EQ(binmin_of(host, rig.object()), 63);
}

TEST_F(SpectralDecreaseTest, AReferenceBinBeyondAShortFrameGivesZero) {
  SpectralRig rig(host, "kiv.decrease~ @binmin 255", {.fft_size = 1024});
  EXPECT_EQ(rig.run({1, 0.5, 0.25, 0}), (std::vector<double>{0, 0, 0, 0}));
  EXPECT_TRUE(rig.run({}).empty());
  std::vector<double> full(1024, 0.0);
  full[255] = 1.0;
  full[256] = 0.5;
  full[257] = 0.25;
  // Bins 258..1023 weigh 0: each adds a drop of 1 over its distance in bins
  // and nothing to the total.
  double drops = -0.5 + (0.25 - 1.0) / 2.0;
  // The terms are added in rising bin order, as the object adds them, because another order could
  // round differently and the comparison is exact. Bins 256 and 257 make the total 0.75.
  for (int k = 258; k < 1024; ++k) drops += -1.0 / static_cast<double>(k - 255);
  EXPECT_EQ(rig.run(full)[0], drops / 0.75);
}

TEST_F(SpectralDecreaseTest, RunsNoRoutineWithoutAContainerInputOrBuffer) {
  struct Case {
    const char* name;
    std::int32_t fft_size;
    std::vector<bool> connected;
    int failing_allocation;  // 0: none
  } cases[] = {
      {"outside a container", 0, {true, true}, 0},
      {"right inlet only", 16, {false, true}, 0},
      {"no scratch buffer", 16, {true, true}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The failure is armed before the rig exists, since the scratch buffer is allocated while the
    // rig is being built.
    if (c.failing_allocation) host.fail_allocation(c.failing_allocation);
    SpectralRig rig(host, "kiv.decrease~", {.fft_size = c.fft_size, .connected = c.connected});
    EXPECT_FALSE(rig.chain().has_routine(0));
    rig.run({1, 0.5, 0.25}, {0, 0, 0});
  }
}

TEST_F(SpectralDecreaseTest, DeclaresBinminWithItsOwnSetter) {
  const auto info = host.class_info("kiv.decrease~");
  ASSERT_TRUE(info.has_value());
  ASSERT_EQ(info->attributes.size(), 2u);
  const auto& binmin = info->attributes[1];
  EXPECT_EQ(binmin.name, "binmin");
  EXPECT_EQ(binmin.type, "long");
  // No fixed clip limits are declared, since the range depends on the FFT size; the setter does
  // the clamping.
  EXPECT_TRUE(binmin.custom_setter);
  EXPECT_FALSE(binmin.clip_min.has_value());
  EXPECT_FALSE(binmin.clip_max.has_value());
  EXPECT_TRUE(binmin.properties.empty());

  t_object* x = host.create("kiv.decrease~");
  EXPECT_EQ(binmin_of(host, x), 0);
  // An empty setting changes nothing.
  EXPECT_TRUE(host.set_attribute(x, "binmin", {}));
  EXPECT_EQ(binmin_of(host, x), 0);
  host.destroy(x);
}

TEST_F(SpectralDecreaseTest, KeepsItsFieldsInTheStatedOrder) {
  using Fields = spectral::decrease::t_decrease;
  // The sizes 32 and 16, their quotient 2 and the bin 6 all differ, so a swap among these fields
  // would show. The bin stays 6 because the limit is 32 / 4 − 1 = 7.
  SpectralRig rig(host, "kiv.decrease~ @binmin 6",
                  {.fft_size = 32, .hop_size = 16, .connected = {true, true}});
  const auto* x = reinterpret_cast<const Fields*>(rig.object());
  EXPECT_EQ(x->pfft, rig.container()->object());
  EXPECT_EQ(x->fft_size, 32);
  EXPECT_EQ(x->hop_size, 16);
  EXPECT_EQ(x->overlap, 2);
  EXPECT_NE(x->scratch, nullptr);
  EXPECT_EQ(x->binmin, 6);
  EXPECT_EQ(x->input_mode, 2);
}

TEST_F(SpectralDecreaseTest, AssistTexts) {
  SpectralRig rig(host, "kiv.decrease~", {.fft_size = 16, .connected = {true, false}});
  EXPECT_EQ(host.assist(rig.object(), true, 0),
            "(signal) Amplitude Input (or Root Amplitude Input)");
  EXPECT_EQ(host.assist(rig.object(), true, 1),
            "Nothing Expected Here, Unless You Want to Provide Imaginary Input");
  EXPECT_EQ(host.assist(rig.object(), false, 0), "(signal) Spectral Decrease");
  // The object has a single outlet, so index 1 gets the default text.
  EXPECT_EQ(host.assist(rig.object(), false, 1),
            "not connected, you might wanna do something about that;-)");
  SpectralRig both(host, "kiv.decrease~", {.fft_size = 16, .connected = {true, true}});
  EXPECT_EQ(host.assist(both.object(), true, 0), "(signal) Real / X Input");
  EXPECT_EQ(host.assist(both.object(), true, 1), "(signal) Imaginary / Y Input");
}

}  // namespace
}  // namespace kiv::test
