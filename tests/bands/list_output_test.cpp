// What the four list-producing signal objects share: one list store sent
// from the scheduler, their set-up without input, their assist texts and
// attribute declarations.
#include <optional>

#include "list_rig.h"

namespace kiv::test {
namespace {

// Runs the same checks over four signal objects that analyse a frame in the audio routine and send
// the result later from a scheduler clock. Running a frame only arms the clock; the list leaves
// when the clocks run, so a test can put another frame, a new set-up or the object's destruction
// between the two. The remaining tests compare assist texts and attribute declarations with
// tables. Block counts from the host show which buffers an object holds at each point.
constexpr const char* kDefaultText = "not connected, you might wanna do something about that;-)";
// The order matters: the list sizes in AFrameWithNothingInItStillSendsAList are matched to these
// names by index.
const char* const kClasses[] = {"kiv.freqpeak~", "kiv.mel~", "kiv.bark~", "kiv.flatness~"};

// Only the left inlet is connected, which selects amplitude input.
SpectralRig::Options options() {
  return {.fft_size = 128, .hop_size = 32, .sample_rate = 44100.0, .connected = {true, false}};
}

class ListOutputTest : public HostTest {};

TEST_F(ListOutputTest, FramesBeforeTheSchedulerRunsGiveOneListOfTheLatest) {
  const auto first = bins(64, {{20, 1.0}, {21, 0.5}, {40, 3.0}});
  // Two separate bumps, as in the first frame, so the peak object overwrites both slots. With
  // fewer bumps here, a frequency of the first frame would stay in the store and differ from the
  // fresh object's list.
  const auto latest = bins(64, {{30, 2.0}, {31, 1.0}, {50, 1.0}});
  for (const char* name : kClasses) {
    SCOPED_TRACE(name);
    ListRig fresh(host, name, options());
    // The reference comes from an object that saw the latest frame alone, so a trace of the
    // earlier frames in the other list would show.
    const auto expected = fresh.frame(latest);
    ListRig r(host, name, options());
    r.rig().run(first);
    r.rig().run(bins(64, {}));
    r.rig().run(latest);
    host.run_clocks();
    ASSERT_EQ(r.recorder.messages.size(), 1u);
    EXPECT_EQ(r.recorder.numbers(0), expected);
    // The clock fires once per arming; without a new frame a second run sends nothing.
    host.run_clocks();
    EXPECT_EQ(r.recorder.messages.size(), 1u);
  }
}

TEST_F(ListOutputTest, AFrameWithNothingInItStillSendsAList) {
  // In the order of kClasses: 32 pairs, 24 mel bands, 25 bark bands and 4 flatness values.
  const std::size_t sizes[] = {64, 24, 25, 4};
  for (std::size_t i = 0; i < std::size(kClasses); ++i) {
    SCOPED_TRACE(kClasses[i]);
    ListRig r(host, kClasses[i], options());
    EXPECT_EQ(r.frame(bins(64, {})), std::vector<double>(sizes[i], 0.0));
  }
}

TEST_F(ListOutputTest, ASetUpWithoutLeftInputSendsNothingMore) {
  for (const char* name : kClasses) {
    SCOPED_TRACE(name);
    host::Container container(128, 32);
    t_object* x = host.create(name, &container);
    ASSERT_NE(x, nullptr);
    Recorder rec;
    rec.attach(host, x);
    // Taken after creation, so tables made with the object are in the count and only buffers
    // allocated by a frame would add to it.
    const auto blocks = host.live_blocks();
    {
      host::DspChain on(44100.0, &container);
      on.add(x, {true, true});
      on.start();
      std::fill_n(on.input(0, 0).begin(), 64, 1.0);
      on.tick(64);  // arms the clock
    }
    // Audio off and on again with only the right inlet connected: the list
    // still pending is not sent, and nothing is analysed.
    host::DspChain off(44100.0, &container);
    off.add(x, {false, true});
    off.start();
    // Without a left signal the object adds no routine to the chain, so the tick below cannot
    // reach it.
    EXPECT_FALSE(off.has_routine(0));
    off.tick(64);
    host.run_clocks();
    // The clock armed in the first chain must be cancelled by the new set-up, or its list would
    // arrive here.
    EXPECT_TRUE(rec.messages.empty());
    EXPECT_EQ(host.assist(x, true, 0), kDefaultText);
    // The peak object releases its buffers.
    EXPECT_EQ(host.live_blocks(), blocks);
    host.destroy(x);
  }
}

TEST_F(ListOutputTest, OutsideAContainerNothingIsAnalysed) {
  for (const char* name : kClasses) {
    SCOPED_TRACE(name);
    const auto blocks = host.live_blocks();
    // An FFT size of 0 places the object in no container. Both inlets are connected, so a missing
    // input cannot be the reason for the silence.
    ListRig r(host, name, {.fft_size = 0, .connected = {true, true}});
    EXPECT_FALSE(r.rig().chain().has_routine(0));
    r.rig().run(std::vector<double>(64, 1.0));
    host.run_clocks();
    EXPECT_TRUE(r.recorder.messages.empty());
    // The mel object allocates its four tables on creation, wherever it is placed; the other three
    // hold nothing until they analyse a frame.
    EXPECT_EQ(host.live_blocks() - blocks, name == std::string("kiv.mel~") ? 4u : 0u);
  }
}

TEST_F(ListOutputTest, AnObjectFreedWithAListPendingSendsNothing) {
  for (const char* name : kClasses) {
    SCOPED_TRACE(name);
    // Declared outside the rig's scope because the sink holds a reference to it and the count is
    // read after the rig is gone.
    std::size_t sent = 0;
    {
      ListRig r(host, name, options());
      host.set_sink(r.object(), [&sent](t_object*, const host::MessageView&) { ++sent; });
      r.rig().run(std::vector<double>(64, 1.0));
      // Destroyed between the frame and the scheduler run: a clock left armed would fire on freed
      // memory.
      host.destroy(r.object());
      host.run_clocks();
    }
    EXPECT_EQ(sent, 0u);
    // An absolute count, so it covers the tables made on creation as well as the frame buffers.
    EXPECT_EQ(host.live_blocks(), 0u);
  }
}

// The mode follows from the connections at set-up, so the test needs two objects: one with the
// left inlet alone and one with both.
TEST_F(ListOutputTest, AssistTextsFollowTheInputMode) {
  struct Case {
    const char* name;
    const char* amplitude_left;
    const char* amplitude_right;
    const char* real_left;
    const char* imaginary_right;
    const char* outlet;
  } cases[] = {
      {"kiv.freqpeak~", "(signal) Amplitude Input (or Root Amplitude Input)",
       "Nothing Expected Here, Unless You Want to Provide Imaginary Input",
       "(signal) Real / X Input", "(signal) Imaginary / Y Input",
       "(list) Freq1 Amp1 Freq2 Amp2..."},
      {"kiv.mel~", "(signal) amplitude input (or root amplitude input)",
       "nothing expected here, unless you want to provide imaginary input.",
       "(signal) real/x input", "(signal) imaginary/y input", "(list) Mel Coefficients"},
      {"kiv.bark~", "(signal) Amplitude Input (or Root Amplitude Input)",
       "Nothing Expected Here, Unless You Want to Provide Imaginary Input",
       "(signal) Real / X Input", "(signal) Imaginary / Y Input", "(list) Bark Coefficients"},
      {"kiv.flatness~", "(signal) Amplitude Input (or Root Amplitude Input)",
       "Nothing Expected Here, Unless You Want to Provide Imaginary Input",
       "(signal) Real / X Input", "(signal) Imaginary / Y Input", "(signal) Spectral Flatness"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ListRig amplitude(host, c.name, options());
    EXPECT_EQ(host.assist(amplitude.object(), true, 0), c.amplitude_left);
    EXPECT_EQ(host.assist(amplitude.object(), true, 1), c.amplitude_right);
    // There is no third inlet, so the text falls back to the default.
    EXPECT_EQ(host.assist(amplitude.object(), true, 2), kDefaultText);
    EXPECT_EQ(host.assist(amplitude.object(), false, 0), c.outlet);
    ListRig real_imag(host, c.name,
                      {.fft_size = 128, .sample_rate = 44100.0, .connected = {true, true}});
    EXPECT_EQ(host.assist(real_imag.object(), true, 0), c.real_left);
    EXPECT_EQ(host.assist(real_imag.object(), true, 1), c.imaginary_right);
    // Only the flatness object keeps the default text for other outlets.
    EXPECT_EQ(host.assist(real_imag.object(), false, 3),
              std::string(c.name) == "kiv.flatness~" ? kDefaultText : c.outlet);
  }
}

TEST_F(ListOutputTest, ClassesDeclareTheirAttributes) {
  struct Attr {
    const char* name;
    const char* type;
    const char* label;
    // An empty optional means the property must be absent, not merely blank.
    std::optional<std::string> style;
    std::optional<double> clip_min;
    bool custom_setter;
    // 1 stands for a single value; anything larger is the capacity of an array attribute.
    int max_count;
  };
  struct Case {
    const char* name;
    std::vector<Attr> attributes;  // after "splash"
  } cases[] = {
      {"kiv.freqpeak~",
       {{"threshold", "float64", "Noise Threshold", std::nullopt, 0.0, false, 1},
        {"autolength", "char", "Adapt Output List Length Automatically", "onoff", std::nullopt,
         false, 1},
        {"peaks", "long", "Number of Peaks", std::nullopt, std::nullopt, true, 1}}},
      {"kiv.mel~", {{"bands", "long", "Number of Mel Bands", std::nullopt, std::nullopt, true, 1}}},
      {"kiv.bark~", {}},
      {"kiv.flatness~", {{"freq", "float64", "Frequencies", std::nullopt, std::nullopt, true, 32}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto info = host.class_info(c.name);
    ASSERT_TRUE(info.has_value());
    EXPECT_TRUE(info->signal);
    // One more than the table lists, for "splash"; the check stops the test before the loop
    // indexes past the end.
    ASSERT_EQ(info->attributes.size(), c.attributes.size() + 1);
    EXPECT_EQ(info->attributes[0].name, "splash");
    EXPECT_EQ(info->attributes[0].property("invisible"), "1");
    for (std::size_t i = 0; i < c.attributes.size(); ++i) {
      const Attr& want = c.attributes[i];
      // Matched by position, so the order of declaration is part of what is tested.
      const host::AttributeInfo& got = info->attributes[i + 1];
      SCOPED_TRACE(want.name);
      EXPECT_EQ(got.name, want.name);
      EXPECT_EQ(got.type, want.type);
      EXPECT_EQ(got.property("label"), want.label);
      EXPECT_EQ(got.property("style"), want.style);
      EXPECT_EQ(got.clip_min, want.clip_min);
      // No upper clip is declared even for "peaks" and "bands"; their range of 4 to 256 is kept by
      // the custom setter.
      EXPECT_EQ(got.clip_max, std::nullopt);
      EXPECT_EQ(got.custom_setter, want.custom_setter);
      EXPECT_EQ(got.is_array, want.max_count > 1);
      // The capacity is compared for arrays only, which here means the 32 values of "freq".
      if (got.is_array) {
        EXPECT_EQ(got.max_count, want.max_count);
      }
    }
  }
}

}  // namespace
}  // namespace kiv::test
