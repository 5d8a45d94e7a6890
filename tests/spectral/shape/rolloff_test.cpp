// kiv.rolloff~ through the host: the frequency of the first bin whose
// running sum exceeds the "rolloff" fraction of the frame's total, in steps
// of the overlap factor.
#include <cmath>
#include <limits>

#include "host_fixture.h"
#include "spectral/rolloff/rolloff_record.h"

namespace kiv::test {
namespace {

// One such bin makes the frame's total not-a-number, and no running sum compares greater than
// that, so the case expects 0.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// With one infinite bin the threshold is infinite too; the running sum reaches infinity but cannot
// exceed it, so the case expects 0.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Gives these tests their own suite name; googletest builds a new fixture, and with it a new host,
// for each test.
class RolloffTest : public HostTest {};

// Worked example for the flat frame of four ones at fraction 0.5: the total is 4 and the threshold
// 2. The running sums are 1, 2, 3, and as 2 only equals the threshold, bin 2 is the first to pass.
// At sample rate 8 with four bins the step is 2 Hz, which gives 4.0. With hop 4 the overlap is 2,
// so the bin quotient is 2 / 2 = 1 and the result 2.0.
TEST_F(RolloffTest, FindsTheRolloffFrequency) {
  // Every value is an integer bin quotient times a power-of-two bin step:
  // exact.
  // clang-format off
  struct Case {
    const char* name;
    std::string box;
    std::int32_t hop_size;  // FFT size 8: overlap 8 / hop
    // Left inlet, then right. Left alone takes the values as amplitudes; both take real and
    // imaginary parts and sum their powers, with a bin step twice as wide.
    std::vector<bool> connected;
    // The length of left sets the frame length; right stays empty where only the left inlet is
    // connected.
    std::vector<double> left, right;
    // The frame {3, 1, 1, 1} tells powers from magnitudes: the powers 9, 1, 1, 1 have the
    // threshold 6, passed at bin 0, while as amplitudes the threshold is 3, which bin 0 only
    // equals, so bin 1 passes and gives 2.0.
    double expected;
  } cases[] = {
      {"half of a flat frame",          "kiv.rolloff~ @rolloff 0.5", 8, {true, false}, {1, 1, 1, 1},  {},           4.0},
      {"overlap 2 halves the bin",      "kiv.rolloff~ @rolloff 0.5", 4, {true, false}, {1, 1, 1, 1},  {},           2.0},
      {"powers step twice as far",      "kiv.rolloff~ @rolloff 0.5", 8, {true, true},  {1, 1, 1, 1},  {0, 0, 0, 0}, 8.0},
      {"powers, not magnitudes",        "kiv.rolloff~ @rolloff 0.5", 8, {true, true},  {3, 1, 1, 1},  {0, 0, 0, 0}, 0.0},
      {"the same values as amplitudes", "kiv.rolloff~ @rolloff 0.5", 8, {true, false}, {3, 1, 1, 1},  {},           2.0},
      {"amplitudes as delivered",       "kiv.rolloff~ @rolloff 0.5", 8, {true, false}, {1, 1, 3, 1},  {},           4.0},
      {"rolloff 0: the first positive bin", "kiv.rolloff~ @rolloff 0", 8, {true, false}, {0, 0, 3, 1}, {},         4.0},
      {"rolloff 1: the sum never exceeds the total", "kiv.rolloff~ @rolloff 1", 8, {true, false}, {1, 2, 3, 4}, {}, 0.0},
      {"the default 0.95",              "kiv.rolloff~", 8, {true, false}, {1, 1, 1, 1, 1, 1, 1, 1}, {},           7.0},
      {"an all-zero frame",             "kiv.rolloff~", 8, {true, true},  {0, 0, 0, 0},  {0, 0, 0, 0}, 0.0},
      {"a not-a-number bin",            "kiv.rolloff~ @rolloff 0.5", 8, {true, false}, {1, kNaN, 1, 1}, {},         0.0},
      {"an infinite bin",               "kiv.rolloff~ @rolloff 0.5", 8, {true, false}, {1, kInf, 1, 1}, {},         0.0},
      {"a negative amplitude",          "kiv.rolloff~ @rolloff 0.5", 8, {true, false}, {-2, 4, 1, 1}, {},           4.0},
      {"one bin",                       "kiv.rolloff~ @rolloff 0.5", 8, {true, false}, {2},           {},           0.0},
      {"a zero hop size gives 0",       "kiv.rolloff~ @rolloff 0.5", 0, {true, false}, {1, 1, 1, 1},  {},           0.0},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpectralRig rig(host, c.box, {.fft_size = 8, .hop_size = c.hop_size, .connected = c.connected});
    const auto out = rig.run(c.left, c.right);
    // Compares the whole vector, since the one result has to fill every sample of the frame.
    EXPECT_EQ(out, std::vector<double>(c.left.size(), c.expected));
  }
}

TEST_F(RolloffTest, MovesInStepsOfTheOverlap) {
  // FFT size 16, hop 4: overlap 4. Sample rate 16 over 16 bins: step 1 Hz.
  SpectralRig rig(host, "kiv.rolloff~ @rolloff 0.5",
                  {.fft_size = 16, .hop_size = 4, .sample_rate = 16.0});
  // An impulse puts the whole total of 1 into one bin, so the sum passes 0.5 exactly there, and
  // the result shows how that bin maps to a frequency.
  for (int bin = 0; bin < 16; ++bin) {
    std::vector<double> impulse(16, 0.0);
    impulse[static_cast<std::size_t>(bin)] = 1.0;
    // Integer division is the point here: bins 4 to 7 all give 1.0, not 1.0 to 1.75.
    EXPECT_EQ(rig.run(impulse)[0], static_cast<double>(bin / 4)) << "bin " << bin;
  }
}

TEST_F(RolloffTest, FramesOfEveryLengthUpToTheFftSize) {
  SpectralRig rig(host, "kiv.rolloff~ @rolloff 0.5",
                  {.fft_size = 1024, .hop_size = 1024, .sample_rate = 1024.0});
  // An empty frame has to pass through without a division by its length showing up as an output
  // value.
  EXPECT_TRUE(rig.run({}).empty());
  // A single bin passes the threshold at once, and bin 0 is 0 Hz whatever the step.
  EXPECT_EQ(rig.run({5.0}), (std::vector<double>{0.0}));
  // A flat frame of 1024 bins passes half its total at bin 512.
  EXPECT_EQ(rig.run(std::vector<double>(1024, 0.25))[1023], 512.0);
}

TEST_F(RolloffTest, GivesZerosOutsideAContainerOrWithoutTheLeftInlet) {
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
    SpectralRig rig(host, "kiv.rolloff~ @rolloff 0.5",
                    {.fft_size = c.fft_size, .connected = c.connected});
    // Ones on both inlets would give a non-zero frequency if the frame were evaluated, so zeros
    // show that it was not.
    EXPECT_EQ(rig.run({1, 1, 1, 1}, {1, 1, 1, 1}), (std::vector<double>{0, 0, 0, 0}));
  }
}

TEST_F(RolloffTest, AMissingFrameCopyGivesTheZeroRoutine) {
  SpectralRig rig(host, "kiv.rolloff~ @rolloff 0.5");
  // Armed after the rig is built, because its constructor already starts the chain; the failure
  // therefore hits the restart below.
  host.fail_allocation(1);
  rig.restart();
  EXPECT_TRUE(rig.chain().has_routine(0));
  EXPECT_EQ(rig.run({1, 1, 1, 1}), (std::vector<double>{0, 0, 0, 0}));
  // The second restart allocates normally, and the result is back at bin 2 times 2 Hz, so the
  // failure leaves no lasting state.
  rig.restart();
  EXPECT_EQ(rig.run({1, 1, 1, 1}), (std::vector<double>{4, 4, 4, 4}));
}

TEST_F(RolloffTest, TheFractionIsClippedAndShownInTheAssistText) {
  struct Case {
    t_atom value;
    // The value read back after clipping. It is not rounded: 0.123456 is kept in full, and only
    // the assist text shortens it to 12.35.
    double stored;
    const char* text;
  } cases[] = {
      {host::make_float(0.5), 0.5, "(signal) rolloff frequency (at 50.00 %)"},
      {host::make_float(1.5), 1.0, "(signal) rolloff frequency (at 100.00 %)"},
      {host::make_float(-0.2), 0.0, "(signal) rolloff frequency (at 0.00 %)"},
      {host::make_long(2), 1.0, "(signal) rolloff frequency (at 100.00 %)"},
      {host::make_float(0.123456), 0.123456, "(signal) rolloff frequency (at 12.35 %)"},
  };
  // One object serves all the cases, so each setting overwrites the one before; the default has to
  // be read first.
  t_object* x = host.create("kiv.rolloff~");
  EXPECT_EQ(atom_getfloat(&host.get_attribute(x, "rolloff")[0]), 0.95);
  EXPECT_EQ(host.assist(x, false, 0), "(signal) rolloff frequency (at 95.00 %)");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(host.set_attribute(x, "rolloff", {&c.value, 1}));
    EXPECT_EQ(atom_getfloat(&host.get_attribute(x, "rolloff")[0]), c.stored);
    EXPECT_EQ(host.assist(x, false, 0), c.text);
  }
  EXPECT_EQ(host.assist(x, false, 1), "not connected, you might wanna do something about that;-)");
  host.destroy(x);

  const auto info = host.class_info("kiv.rolloff~");
  // These two assertions end the test on failure, which keeps the lines below from reading an
  // empty optional or a missing element.
  ASSERT_TRUE(info.has_value());
  ASSERT_EQ(info->attributes.size(), 2u);
  const auto& rolloff = info->attributes[1];
  EXPECT_EQ(rolloff.name, "rolloff");
  EXPECT_EQ(rolloff.type, "float64");
  EXPECT_EQ(rolloff.clip_min, 0.0);
  EXPECT_EQ(rolloff.clip_max, 1.0);
  EXPECT_EQ(rolloff.property("label"), "Rolloff Percentage (0.-1.)");
}

TEST_F(RolloffTest, KeepsItsFieldsInTheStatedOrder) {
  using Fields = spectral::rolloff::t_rolloff;
  SpectralRig rig(host, "kiv.rolloff~ @rolloff 0.25",
                  {.fft_size = 32, .hop_size = 8, .sample_rate = 48000.0});
  // Reads the live object's memory through the record type, so a field that moves in either one
  // shows up as a wrong value. The distinct settings keep neighbouring fields apart, and overlap
  // is 32 / 8 = 4.
  const auto* x = reinterpret_cast<const Fields*>(rig.object());
  EXPECT_EQ(x->pfft, rig.container()->object());
  EXPECT_EQ(x->fft_size, 32);
  EXPECT_EQ(x->hop_size, 8);
  EXPECT_EQ(x->overlap, 4);
  EXPECT_EQ(x->sr, 48000.0);
  // 1 stands for the left inlet alone, the rig's default connection.
  EXPECT_EQ(x->input_mode, 1);
  // Already set here, because the rig's constructor has started the chain.
  EXPECT_NE(x->frame_copy, nullptr);
  EXPECT_EQ(x->rolloff, 0.25);
}

TEST_F(RolloffTest, InletAssistTexts) {
  SpectralRig rig(host, "kiv.rolloff~", {.fft_size = 8, .connected = {true, true}});
  EXPECT_EQ(host.assist(rig.object(), true, 0), "(signal) real/x input");
  EXPECT_EQ(host.assist(rig.object(), true, 1), "(signal) imaginary/y input");
}

}  // namespace
}  // namespace kiv::test
