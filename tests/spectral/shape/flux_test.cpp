// kiv.flux~ through the host: each frame compared with the one received
// "frame" frames earlier, by the formula of "mode".
#include <algorithm>
#include <cmath>
#include <limits>

#include "host_fixture.h"
#include "spectral/flux/flux_record.h"

namespace kiv::test {
namespace {

// A row that expects this value needs isnan, since comparing it for equality would fail.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The numbers are those stored in the "mode" attribute, in the order of its menu entries "Peeters
// Positive Negative Euclidean".
enum Mode { kPeeters = 0, kPositive = 1, kNegative = 2, kEuclidean = 3 };

// The mode is a t_atom_long so that 2^32 reaches the box text whole. The default delay of one
// frame compares neighbouring frames.
std::string flux_box(t_atom_long mode, int frame = 1) {
  return "kiv.flux~ @mode " + std::to_string(mode) + " @frame " + std::to_string(frame);
}

// The first value of the output after each frame; the value fills the
// whole vector.
double run_value(SpectralRig& rig, const std::vector<double>& left,
                 const std::vector<double>& right = {}) {
  // Running a frame also stores it in the object's history, so the order and number of calls
  // matter even where a test ignores the result.
  const auto out = rig.run(left, right);
  EXPECT_FALSE(out.empty());
  for (double v : out) {
    // The first value decides how the others are compared: if it is not-a-number, all the rest
    // must be too.
    if (std::isnan(out[0])) {
      EXPECT_TRUE(std::isnan(v));
    } else {
      EXPECT_EQ(v, out[0]);
    }
  }
  // An empty output has already been reported above; the 0.0 only avoids reading a first value
  // that does not exist.
  return out.empty() ? 0.0 : out[0];
}

// The tests send frames one at a time through a SpectralRig. The object keeps earlier frames
// between calls, so a test that needs a silent start builds a new rig or restarts the one it has.
class FluxTest : public HostTest {};

// From {0, 4} to {3, 0} the differences are 3 and -4: Positive takes the root of 9, Negative the
// root of 16, Euclidean the root of 25. Peeters is 1 less the normalised product of the frames,
// limited to 1: opposite frames would give 2. A silent frame, whose norm is 0, gives 0.
TEST_F(FluxTest, ComparesEachFrameWithThePreviousOne) {
  // Exact where the sums and roots are exact (3-4-5 triangles, squares of
  // small integers); Peeters of proportional frames is zero up to the
  // rounding of the norms, so it is only bounded.
  struct Case {
    const char* name;
    // Wide enough to hold values outside the Mode enum, which some rows use.
    t_atom_long mode;
    // In order of arrival: the compared frame is sent first, the current one second.
    std::vector<double> compared, current;
    double expected;
  } cases[] = {
      {"Euclidean, orthogonal frames", kEuclidean, {0, 4}, {3, 0}, 5.0},
      {"Positive keeps the increases", kPositive, {0, 4}, {3, 0}, 3.0},
      {"Negative keeps the decreases", kNegative, {0, 4}, {3, 0}, 4.0},
      {"Peeters, no correlation", kPeeters, {0, 4}, {3, 0}, 1.0},
      {"Peeters, opposite frames clip to 1", kPeeters, {1, 2}, {-1, -2}, 1.0},
      {"Euclidean, identical frames", kEuclidean, {1, 2, 3}, {1, 2, 3}, 0.0},
      {"Positive, identical frames", kPositive, {1, 2, 3}, {1, 2, 3}, 0.0},
      {"Negative, identical frames", kNegative, {1, 2, 3}, {1, 2, 3}, 0.0},
      {"Euclidean, twice the compared frame", kEuclidean, {0, 3, 4}, {0, 6, 8}, 5.0},
      {"Peeters, silent current frame", kPeeters, {3, 4}, {0, 0}, 0.0},
      {"Positive, silent current frame", kPositive, {3, 4}, {0, 0}, 0.0},
      {"Negative, silent current frame", kNegative, {3, 4}, {0, 0}, 5.0},
      {"Euclidean, silent current frame", kEuclidean, {3, 4}, {0, 0}, 5.0},
      {"Peeters, silent compared frame", kPeeters, {0, 0}, {3, 4}, 0.0},
      {"any other mode computes as Euclidean", 9, {0, 4}, {3, 0}, 5.0},
      {"negative modes compute as Euclidean", -1, {0, 4}, {3, 0}, 5.0},
      // Where the field is 64-bit, not cut to its low 32 bits (0, Peeters).
      {"a mode of 2^32 computes as Euclidean", t_atom_long{1} << 32, {0, 4}, {3, 0}, 5.0},
      {"Peeters, a not-a-number bin gives 0", kPeeters, {1, 2}, {kNaN, 2}, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpectralRig rig(host, flux_box(c.mode), {.fft_size = 8});
    // This frame is itself compared with the silent start. That result is of no interest; the call
    // is there to fill the history.
    run_value(rig, c.compared);
    EXPECT_EQ(run_value(rig, c.current), c.expected);
  }
}

TEST_F(FluxTest, PeetersIgnoresTheLevelOfTheFrames) {
  // The second frame is a multiple of the first, so the normalised product is 1 and the flux 0.
  // The factor 0.1 is not exact in binary and brings in extra rounding.
  for (double factor : {1.0, 2.0, 0.1}) {
    SCOPED_TRACE(factor);
    SpectralRig rig(host, flux_box(kPeeters), {.fft_size = 8});
    const std::vector<double> compared = {0.3, 1.7, 2.9, 0.05};
    std::vector<double> current;
    for (double v : compared) current.push_back(v * factor);
    run_value(rig, compared);
    const double value = run_value(rig, current);
    // 1 − Q/N with Q and N equal up to a few roundings.
    EXPECT_GE(value, 0.0);
    // A small bound in place of equality, because the quotient of the two sums may fall just short
    // of 1.
    EXPECT_LT(value, 1e-15);
  }
}

TEST_F(FluxTest, RealAndImaginaryInputComparesPowers) {
  // re = im = 1 in every bin: power 2 against a silent frame, √(4n).
  SpectralRig rig(host, flux_box(kEuclidean), {.fft_size = 8, .connected = {true, true}});
  const std::vector<double> ones(4, 1.0), zeros(4, 0.0);
  run_value(rig, zeros, zeros);
  // Four bins whose power rises from 0 to 2: the root of 4 * 4 is 4.
  EXPECT_EQ(run_value(rig, ones, ones), 4.0);
  // The same values as amplitudes differ by 1 per bin: √n.
  SpectralRig amp(host, flux_box(kEuclidean), {.fft_size = 8, .connected = {true, false}});
  run_value(amp, zeros);
  // The right frame is passed although its inlet is unconnected, and must not count: four
  // differences of 1 give the root of 4, which is 2. Powers would give 4.
  EXPECT_EQ(run_value(amp, ones, ones), 2.0);
  // Powers 25 and 0 against powers 0 and 0.
  SpectralRig positive(host, flux_box(kPositive), {.fft_size = 8, .connected = {true, true}});
  run_value(positive, {0, 0}, {0, 0});
  // 9 + 16 = 25 in the first bin, an increase of 25 over silence.
  EXPECT_EQ(run_value(positive, {3, 0}, {4, 0}), 25.0);
}

// With one bin whose value is t + 1 at frame t, Euclidean flux reads the
// distance in frames to the compared frame: t + 1 while the compared frame
// is still the silent start, D afterwards.
TEST_F(FluxTest, TheDelayChoosesTheComparedFrame) {
  // The shortest delays and the two at the upper end, 16 being the longest the attribute allows.
  for (int delay : {1, 2, 15, 16}) {
    SCOPED_TRACE(delay);
    SpectralRig rig(host, flux_box(kEuclidean, delay), {.fft_size = 8});
    // Forty frames are more than twice the longest delay, so the stored frames are overwritten and
    // reused within each run.
    for (int t = 0; t < 40; ++t) {
      // With a delay of 2 the frames 1, 2, 3 give 1, 2, 2: the third is the first one compared
      // with a received frame, 3 - 1.
      const double expected = t < delay ? t + 1.0 : static_cast<double>(delay);
      // Fatal, so that one wrong slot in the history does not report a failure for every later
      // frame.
      ASSERT_EQ(run_value(rig, {t + 1.0}), expected) << "frame " << t;
    }
  }
}

TEST_F(FluxTest, ADelayChangeTakesEffectAtTheNextFrame) {
  SpectralRig rig(host, flux_box(kEuclidean, 1), {.fft_size = 8});
  // Leaves the values 1 to 5 in the history. They were stored under a delay of 1, but the longer
  // delay set next can reach them.
  for (int t = 0; t < 5; ++t) run_value(rig, {t + 1.0});
  const t_atom three = host::make_long(3);
  ASSERT_TRUE(host.set_attribute(rig.object(), "frame", {&three, 1}));
  // Three frames before the 6 came the 3, and 6 - 3 = 3. The old delay would compare with 5 and
  // give 1.
  EXPECT_EQ(run_value(rig, {6.0}), 3.0);
  const t_atom positive = host::make_long(kPositive);
  ASSERT_TRUE(host.set_attribute(rig.object(), "mode", {&positive, 1}));
  EXPECT_EQ(run_value(rig, {1.0}), 0.0);  // 1 against 4: a decrease only
}

TEST_F(FluxTest, TheHistoryStartsSilentAtEverySetUp) {
  // The longest delay reaches furthest back, so frames left over from an earlier run would show up
  // here.
  SpectralRig rig(host, flux_box(kEuclidean, 16), {.fft_size = 8, .hop_size = 2});
  using Fields = spectral::flux::t_flux;
  const auto* x = reinterpret_cast<const Fields*>(rig.object());
  EXPECT_EQ(x->pfft, rig.container()->object());
  EXPECT_EQ(x->fft_size, 8);
  // FFT size 8 over hop size 2.
  EXPECT_EQ(x->overlap, 4);
  EXPECT_EQ(x->input_mode, 1);
  EXPECT_NE(x->history, nullptr);
  EXPECT_EQ(x->frame, 16);
  EXPECT_EQ(x->mode, kEuclidean);
  for (int t = 0; t < 20; ++t) run_value(rig, {1.0, 1.0});
  // The counter wraps at 16: twenty frames leave 20 - 16 = 4.
  EXPECT_EQ(x->frame_counter, 4);
  rig.restart();
  // The counter goes on; the frames of the earlier run are gone.
  EXPECT_EQ(x->frame_counter, 4);
  // Against silence the result is the root of 9 + 16, which is 5. Had the earlier {1, 1} survived
  // the restart, it would be the root of 4 + 9.
  EXPECT_EQ(run_value(rig, {3.0, 4.0}), 5.0);
  EXPECT_EQ(x->frame_counter, 5);
}

TEST_F(FluxTest, FramesOfEveryLengthUpToTheFftSize) {
  SpectralRig rig(host, flux_box(kEuclidean), {.fft_size = 64, .connected = {true, true}});
  // An empty frame gives an empty output and leaves the object able to take the next frame.
  EXPECT_TRUE(rig.run({}, {}).empty());
  // The real part 3 gives the power 9, measured against silence.
  EXPECT_EQ(run_value(rig, {3.0}, {0.0}), 9.0);
  const std::vector<double> full(64, 1.0), none(64, 0.0);
  EXPECT_EQ(run_value(rig, full, none), 8.0);
  // The same full-length frame again: no bin differs, so the distance is 0.
  EXPECT_EQ(run_value(rig, full, none), 0.0);
}

TEST_F(FluxTest, NonFiniteBinsPassThrough) {
  struct Case {
    const char* name;
    // The mode decides what becomes of an infinite difference. For Negative, minus infinity is an
    // unlimited decrease, while Peeters ends at 0 because its result is kept within its range.
    int mode;
    double bin;
    // When set, the result only has to be not-a-number and the expected field is ignored.
    bool nan;
    double expected;
  } cases[] = {
      {"Euclidean, not-a-number", kEuclidean, kNaN, true, 0},
      {"Euclidean, infinite", kEuclidean, kInf, false, kInf},
      {"Negative, minus infinity", kNegative, -kInf, false, kInf},
      {"Positive, minus infinity", kPositive, -kInf, true, 0},
      {"Peeters, infinite", kPeeters, kInf, false, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpectralRig rig(host, flux_box(c.mode), {.fft_size = 8});
    // A finite frame comes first, so the non-finite value is in the current frame alone.
    run_value(rig, {1.0, 1.0});
    const double value = run_value(rig, {c.bin, 1.0});
    if (c.nan)
      EXPECT_TRUE(std::isnan(value));
    else
      EXPECT_EQ(value, c.expected);
  }
}

// Without a container or a left signal the object still adds a routine, one that writes zeros.
TEST_F(FluxTest, GivesZerosOutsideAContainerOrWithoutTheLeftInlet) {
  struct Case {
    const char* name;
    std::int32_t fft_size;
    std::vector<bool> connected;
  } cases[] = {
      {"outside a container", 0, {true, true}},
      {"right inlet only", 8, {false, true}},
      {"nothing connected", 8, {false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpectralRig rig(host, flux_box(kEuclidean), {.fft_size = c.fft_size, .connected = c.connected});
    EXPECT_TRUE(rig.chain().has_routine(0));
    rig.run({3.0, 4.0}, {1.0, 1.0});
    // If the Euclidean formula ran, this silent frame would differ from the {3, 4} before it by 5.
    // The zeros show that nothing is compared.
    EXPECT_EQ(rig.run({0.0, 0.0}, {0.0, 0.0}), (std::vector<double>{0.0, 0.0}));
  }
}

TEST_F(FluxTest, AMissingHistoryGivesTheZeroRoutine) {
  SpectralRig rig(host, flux_box(kEuclidean), {.fft_size = 8});
  EXPECT_EQ(run_value(rig, {3.0, 4.0}), 5.0);
  // Set just before the restart, because the history is allocated during set-up.
  host.fail_allocation(1);
  rig.restart();
  EXPECT_TRUE(rig.chain().has_routine(0));
  // The frame that gave 5 before the failure now gives zeros.
  EXPECT_EQ(rig.run({3.0, 4.0}), (std::vector<double>{0.0, 0.0}));
  // The next set-up that gets its block works again.
  rig.restart();
  // The new history starts silent, so {3, 4} gives 5 once more.
  EXPECT_EQ(run_value(rig, {3.0, 4.0}), 5.0);
}

TEST_F(FluxTest, AttributesAreClampedAndReadBack) {
  struct Case {
    const char* name;
    const char* attribute;
    // An atom, so that floats can be tried as well: 2.9 loses its fraction and becomes 2, and 1e12
    // is limited to 16.
    t_atom value;
    t_atom_long expected;
  } cases[] = {
      {"frame 0", "frame", host::make_long(0), 1},
      {"frame 20", "frame", host::make_long(20), 16},
      {"frame -7", "frame", host::make_long(-7), 1},
      {"frame 16", "frame", host::make_long(16), 16},
      {"frame 2.9", "frame", host::make_float(2.9), 2},
      {"frame 1e12", "frame", host::make_float(1e12), 16},
      {"mode 9 is stored", "mode", host::make_long(9), 9},
      // The field is a C long: 32-bit on Windows, 64-bit on Linux.
      {"mode saturates at the limit of C long", "mode", host::make_long(t_atom_long{1} << 40),
       std::min<t_atom_long>(t_atom_long{1} << 40, std::numeric_limits<t_clong>::max())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    t_object* x = host.create("kiv.flux~");
    // Success is expected even for values out of range, because they are adjusted, not refused.
    EXPECT_TRUE(host.set_attribute(x, c.attribute, {&c.value, 1}));
    const auto back = host.get_attribute(x, c.attribute);
    // Fatal, since the next line reads the first element.
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(atom_getlong(&back[0]), c.expected);
    host.destroy(x);
  }
  // A symbol is refused and the value stays.
  t_object* x = host.create("kiv.flux~ @frame 5 @mode 2");
  const t_atom word = host::make_symbol("Positive");
  EXPECT_FALSE(host.set_attribute(x, "mode", {&word, 1}));
  EXPECT_EQ(atom_getlong(&host.get_attribute(x, "frame")[0]), 5);
  EXPECT_EQ(atom_getlong(&host.get_attribute(x, "mode")[0]), 2);
  host.destroy(x);
  // Defaults.
  x = host.create("kiv.flux~");
  // A new object compares with the frame just before, and the mode 0 below is Peeters.
  EXPECT_EQ(atom_getlong(&host.get_attribute(x, "frame")[0]), 1);
  EXPECT_EQ(atom_getlong(&host.get_attribute(x, "mode")[0]), 0);
  host.destroy(x);
}

TEST_F(FluxTest, ANotANumberDelayIsClampedToOneFrame) {
  // The clip filter turns a not-a-number into its lower bound.
  SpectralRig rig(host, flux_box(kEuclidean), {.fft_size = 8});
  const t_atom nan = host::make_float(kNaN);
  host.set_attribute(rig.object(), "frame", {&nan, 1});
  ASSERT_EQ(atom_getlong(&host.get_attribute(rig.object(), "frame")[0]), 1);
  // The input rises by 2 a frame, so a delay of one frame gives 2 throughout after the silent
  // start. A longer delay would show as a larger value, for example 4 at the third frame.
  for (int t = 0; t < 20; ++t) EXPECT_EQ(run_value(rig, {2.0 * t}), t == 0 ? 0.0 : 2.0);
}

TEST_F(FluxTest, DeclaresItsAttributes) {
  const auto info = host.class_info("kiv.flux~");
  ASSERT_TRUE(info.has_value());
  // The checks below go by position: "splash", "frame", "mode".
  ASSERT_EQ(info->attributes.size(), 3u);
  EXPECT_EQ(info->attributes[0].name, "splash");
  const auto& frame = info->attributes[1];
  EXPECT_EQ(frame.name, "frame");
  EXPECT_EQ(frame.type, "long");
  // The limits of the delay are declared as a clip range, which brings 0 up to 1 and 20 down to
  // 16.
  EXPECT_EQ(frame.clip_min, 1.0);
  EXPECT_EQ(frame.clip_max, 16.0);
  EXPECT_EQ(frame.property("label"), "Number of Frame(s) Delay");
  const auto& mode = info->attributes[2];
  EXPECT_EQ(mode.name, "mode");
  EXPECT_EQ(mode.type, "long");
  // No range is declared for the mode, in keeping with a stored value of 9 that computes as
  // Euclidean.
  EXPECT_FALSE(mode.clip_min.has_value());
  EXPECT_FALSE(mode.clip_max.has_value());
  EXPECT_EQ(mode.property("style"), "enumindex");
  // The menu stores the position of the chosen word, so the order of the words has to match the
  // Mode enum.
  EXPECT_EQ(mode.property("enumvals"), "Peeters Positive Negative Euclidean");
  EXPECT_EQ(mode.property("label"), "Mode");
}

TEST_F(FluxTest, AssistTexts) {
  SpectralRig rig(host, "kiv.flux~", {.fft_size = 8, .connected = {true, true}});
  EXPECT_EQ(host.assist(rig.object(), true, 0), "(signal) real/x input");
  EXPECT_EQ(host.assist(rig.object(), true, 1), "(signal) imaginary/y input");
  EXPECT_EQ(host.assist(rig.object(), false, 0), "(signal) spectral flux");
  EXPECT_EQ(host.assist(rig.object(), false, 1),
            "not connected, you might wanna do something about that;-)");
  // A separate rig without the right inlet: the left text changes to amplitude input and the right
  // one says that nothing is expected.
  SpectralRig amp(host, "kiv.flux~", {.fft_size = 8, .connected = {true, false}});
  EXPECT_EQ(host.assist(amp.object(), true, 0),
            "(signal) amplitude input (or root amplitude input)");
  EXPECT_EQ(host.assist(amp.object(), true, 1),
            "nothing expected here, unless you want to provide imaginary input.");
}

}  // namespace
}  // namespace kiv::test
