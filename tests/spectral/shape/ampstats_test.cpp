// kiv.ampstats~ through the host: minimum, mean, maximum and sum of every
// frame, inside a pfft~ (amplitudes or magnitudes) and outside (one inlet).
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "host_fixture.h"
#include "spectral/ampstats/ampstats_record.h"

namespace kiv::test {
namespace {

// Feeds short frames to kiv.ampstats~ objects and compares the outlets with values worked out by
// hand. A SpectralRig creates the object for an FFT size and a set of connected inlets, and what
// run_all returns goes to expect_stats. An FFT size of 0 puts the object outside a container. The
// tests about when a container is found do these steps themselves: they set the binding, create
// the object, add it to a DspChain, start it, fill its inputs and tick.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr const char* kDefaultText = "not connected, you might wanna do something about that;-)";

// Minimum, mean, maximum, sum: the four outlets from the left.
using Stats = std::array<double, 4>;

// Checks that each outlet carries its statistic on every sample of the frame.
void expect_stats(const std::vector<std::vector<double>>& outs, const Stats& expected) {
  // A failed ASSERT returns from this helper alone, before the loop indexes a missing outlet; the
  // calling test goes on.
  ASSERT_EQ(outs.size(), 4u);
  for (std::size_t o = 0; o < 4; ++o) {
    SCOPED_TRACE("outlet " + std::to_string(o));
    for (double v : outs[o]) {
      // NaN compares unequal even to itself, so EXPECT_EQ could not confirm an expected NaN.
      if (std::isnan(expected[o]))
        EXPECT_TRUE(std::isnan(v));
      else
        EXPECT_EQ(v, expected[o]);
    }
  }
}

class AmpstatsTest : public HostTest {};

TEST_F(AmpstatsTest, GivesTheStatisticsOfEachFrame) {
  // Every expected value is exact: sums of small dyadic numbers, and means
  // whose quotient is exact or the correctly rounded n-th part.
  // clang-format off
  struct Case {
    const char* name;
    std::int32_t fft_size;  // 0: outside any container
    // One flag for each inlet from the left: the left alone means amplitudes, both mean real and
    // imaginary parts whose magnitude is taken.
    std::vector<bool> connected;
    std::vector<double> left, right;
    // With 3, 0 on the left and 4, 0 on the right the magnitudes are √(9 + 16) = 5 and 0, so the
    // mean is 5 / 2 = 2.5 and the sum 5. Comparisons with NaN are false, so a later NaN never
    // replaces the minimum or maximum, and a NaN that seeded them is never replaced.
    Stats expected;
  } cases[] = {
      {"amplitudes",                           8, {true, false}, {1, 2, 3, 6},     {},     {1, 3, 6, 12}},
      {"magnitudes of real and imaginary parts", 8, {true, true}, {3, 0},         {4, 0}, {0, 2.5, 5, 5}},
      {"a frame of one value",                 8, {true, true},  {-3},             {4},    {5, 5, 5, 5}},
      {"one amplitude",                        8, {true, false}, {-2.5},           {},     {-2.5, -2.5, -2.5, -2.5}},
      {"negative samples outside a container", 0, {true},        {-1, 2, -3, 0.5}, {},     {-3, -0.375, 2, -1.5}},
      {"the first value seeds all figures",    8, {true, false}, {7, 1, 9},        {},     {1, 17.0 / 3.0, 9, 17}},
      {"a not-a-number value reaches sum and mean only", 8, {true, false}, {1, kNaN, 2}, {}, {1, kNaN, 2, kNaN}},
      {"a first not-a-number value stays minimum and maximum", 8, {true, false}, {kNaN, 1}, {}, {kNaN, kNaN, kNaN, kNaN}},
      {"an infinite value",                    8, {true, false}, {1, kInf, -1},    {},     {-1, kInf, kInf, kInf}},
      {"an infinite part gives an infinite magnitude", 8, {true, true}, {1, -kInf}, {0, 0}, {1, kInf, kInf, kInf}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpectralRig rig(host, "kiv.ampstats~", {.fft_size = c.fft_size, .connected = c.connected});
    expect_stats(rig.run_all(c.left, c.right), c.expected);
  }
}

TEST_F(AmpstatsTest, FramesUpToTheFftSize) {
  SpectralRig rig(host, "kiv.ampstats~", {.fft_size = 1024, .connected = {true, false}});
  // The frame fills the whole FFT size. The ramp has its maximum in the last bin, so a loop that
  // stops short gives a wrong maximum and sum.
  std::vector<double> frame(1024);
  for (std::size_t k = 0; k < frame.size(); ++k) frame[k] = static_cast<double>(k);
  // 0 + 1 + ... + 1023 = 523776, exact in doubles.
  expect_stats(rig.run_all(frame), {0, 523776.0 / 1024.0, 1023, 523776});
}

TEST_F(AmpstatsTest, AnEmptyFrameLeavesTheOutputsUntouched) {
  SpectralRig rig(host, "kiv.ampstats~", {.fft_size = 8, .connected = {true, true}});
  // Magnitudes 5 and 0 leave 0, 2.5, 5 and 5 in the output buffers for the empty run to preserve.
  rig.run_all({3, 0}, {4, 0});
  rig.run_all({}, {});
  const double expected[] = {0, 2.5, 5, 5};
  // Sample 1 is the last one the two-sample run wrote. The buffers are read through the chain
  // because an empty run yields no samples to look at.
  for (int o = 0; o < 4; ++o) EXPECT_EQ(rig.chain().output(0, o)[1], expected[o]);
}

TEST_F(AmpstatsTest, HasTwoInletsOnlyWhenCreatedInsideAContainer) {
  SpectralRig inside(host, "kiv.ampstats~", {.fft_size = 8, .connected = {true, true}});
  SpectralRig outside(host, "kiv.ampstats~", {.fft_size = 0, .connected = {true}});
  EXPECT_EQ(inside.chain().signal_inlets(0), 2);
  EXPECT_EQ(outside.chain().signal_inlets(0), 1);
  EXPECT_EQ(inside.chain().signal_outlets(0), 4);
  EXPECT_EQ(outside.chain().signal_outlets(0), 4);
}

TEST_F(AmpstatsTest, AddsNoRoutineWithTheLeftInletUnconnected) {
  // The right inlet is marked connected both times, so the missing left signal alone has to keep
  // the routine out of the chain.
  for (std::int32_t fft_size : {8, 0}) {
    SCOPED_TRACE(fft_size);
    SpectralRig rig(host, "kiv.ampstats~", {.fft_size = fft_size, .connected = {false, true}});
    EXPECT_FALSE(rig.chain().has_routine(0));
  }
}

// The container found at creation decides the inlets and is kept: a
// set-up that finds nothing bound, or another container, changes nothing.
TEST_F(AmpstatsTest, KeepsTheContainerItWasCreatedIn) {
  for (auto binding : {host::ContainerBinding::kAtCreation, host::ContainerBinding::kDuringDspBuild,
                       host::ContainerBinding::kOtherDuringDspBuild}) {
    SCOPED_TRACE(static_cast<int>(binding));
    // The binding has to be set before the object is created, since it decides whether the
    // container can be found at that moment.
    host.set_container_binding(binding);
    host::Container container(8, 8), other(16, 4);
    t_object* x = host.create("kiv.ampstats~", &container);
    ASSERT_NE(x, nullptr);
    // The same object goes through both chains in turn. The cast gives the braced list one element
    // type; with a bare nullptr beside a pointer the compiler could not deduce it.
    for (const host::Container* chain_container :
         {&other, static_cast<host::Container*>(nullptr)}) {
      host::DspChain chain(8.0, chain_container, 8);
      chain.add(x, {true, true});
      chain.start();
      std::copy_n(std::vector<double>{3, 0}.begin(), 2, chain.input(0, 0).begin());
      std::copy_n(std::vector<double>{4, 0}.begin(), 2, chain.input(0, 1).begin());
      chain.tick(2);
      // Magnitudes 5 and 0.
      EXPECT_EQ(chain.output(0, 3)[0], 5.0);
      // These texts belong to the real and imaginary mode, so they show that neither chain moved
      // the object out of it.
      EXPECT_EQ(host.assist(x, true, 0), "(signal) Real / X Input");
      EXPECT_EQ(host.assist(x, true, 1), "(signal) Imaginary / Y Input");
    }
    host.destroy(x);
  }
}

// Created with one inlet, it never takes real and imaginary parts, even
// with a container bound at its set-up.
TEST_F(AmpstatsTest, CreatedOutsideAContainerItKeepsOneInlet) {
  struct Case {
    host::ContainerBinding binding;
    // The second inlet's text tells whether a container was found after creation: the longer one
    // appears when the binding comes during the DSP build.
    const char* inlet1;
  } cases[] = {
      {host::ContainerBinding::kAtCreation, "Nothing Expected Here."},
      {host::ContainerBinding::kDuringDspBuild,
       "Nothing Expected Here, Unless You Want to Provide Imaginary Input"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inlet1);
    host.set_container_binding(c.binding);
    host::Container container(8, 8);
    t_object* x = host.create("kiv.ampstats~");
    ASSERT_NE(x, nullptr);
    host::DspChain inside(8.0, &container);
    inside.add(x, {true, true});
    // Both connections are offered and a container is present, yet the inlet count settled at
    // creation stands.
    EXPECT_EQ(inside.signal_inlets(0), 1);
    inside.start();
    std::copy_n(std::vector<double>{3, 0}.begin(), 2, inside.input(0, 0).begin());
    inside.tick(2);
    EXPECT_EQ(inside.output(0, 3)[0], 3.0);
    EXPECT_EQ(host.assist(x, true, 0), "(signal) Signal Input");
    EXPECT_EQ(host.assist(x, true, 1), c.inlet1);
    host.destroy(x);
  }
}

TEST_F(AmpstatsTest, KeepsItsFieldsInTheStatedOrder) {
  using Fields = spectral::ampstats::t_ampstats;
  SpectralRig inside(host, "kiv.ampstats~", {.fft_size = 8, .connected = {true, true}});
  // The record type is laid over the object's memory, so a field that moved would show another
  // one's value.
  const auto* x = reinterpret_cast<const Fields*>(inside.object());
  EXPECT_EQ(x->pfft, inside.container()->object());
  EXPECT_NE(x->splash, nullptr);
  // Mode 2 is real and imaginary input, mode 1 amplitude input.
  EXPECT_EQ(x->input_mode, 2);
  EXPECT_EQ(x->in_pfft, 1);
  SpectralRig outside(host, "kiv.ampstats~", {.fft_size = 0, .connected = {true}});
  const auto* y = reinterpret_cast<const Fields*>(outside.object());
  EXPECT_EQ(y->pfft, nullptr);
  EXPECT_EQ(y->input_mode, 1);
  EXPECT_EQ(y->in_pfft, 0);
}

TEST_F(AmpstatsTest, AssistTextsFollowTheInputMode) {
  struct Case {
    const char* name;
    std::int32_t fft_size;
    std::vector<bool> connected;
    const char* inlet0;
    const char* inlet1;
  } cases[] = {
      {"real and imaginary parts",
       8,
       {true, true},
       "(signal) Real / X Input",
       "(signal) Imaginary / Y Input"},
      {"amplitudes",
       8,
       {true, false},
       "(signal) Signal Input",
       "Nothing Expected Here, Unless You Want to Provide Imaginary Input"},
      {"nothing on the left", 8, {false, true}, kDefaultText, kDefaultText},
      {"a signal outside a container",
       0,
       {true},
       "(signal) Signal Input",
       "Nothing Expected Here."},
      // Outside a container the mode is amplitude whatever is connected.
      {"nothing connected outside a container",
       0,
       {false},
       "(signal) Signal Input",
       "Nothing Expected Here."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpectralRig rig(host, "kiv.ampstats~", {.fft_size = c.fft_size, .connected = c.connected});
    EXPECT_EQ(host.assist(rig.object(), true, 0), c.inlet0);
    EXPECT_EQ(host.assist(rig.object(), true, 1), c.inlet1);
    // Inlet 2 is past the last inlet, so it gets the default text whatever the mode.
    EXPECT_EQ(host.assist(rig.object(), true, 2), kDefaultText);
  }
  // The outlet texts need no set-up: this object is never added to a chain.
  t_object* x = host.create("kiv.ampstats~");
  EXPECT_EQ(host.assist(x, false, 0), "(signal) Minimum Amplitude of the Frame");
  EXPECT_EQ(host.assist(x, false, 1), "(signal) Mean Amplitude of the Frame");
  EXPECT_EQ(host.assist(x, false, 2), "(signal) Maximum Amplitude of the Frame");
  EXPECT_EQ(host.assist(x, false, 3), "(signal) Sum Amplitude of the Frame");
  EXPECT_EQ(host.assist(x, false, 4), kDefaultText);
  // Indexes on either side of the outlets 0 to 3 give the default text.
  EXPECT_EQ(host.assist(x, false, -1), kDefaultText);
  host.destroy(x);
}

}  // namespace
}  // namespace kiv::test
