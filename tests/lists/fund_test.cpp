// kiv.fund through the host: subharmonic voting of frequency/amplitude
// pairs, the pitch bounds and the grid.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "list_support.h"
#include "lists/fund/fund_kernel.h"
#include "lists/fund/fund_record.h"

namespace kiv::test {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The instance, to read the pitch bounds that no attribute shows.
using FundFields = lists::fund::t_fund;

class FundTest : public ListObjectTest {
 protected:
  const FundFields& fields(t_object* x) { return *reinterpret_cast<const FundFields*>(x); }
};

TEST_F(FundTest, VotesForTheSubharmonicsAndSendsTheWinner) {
  struct Case {
    const char* box;
    const char* list;
    double pitch, amplitude;
  } cases[] = {
      // 69, 57, 50, 45, 41, 38 and 35 tie with one vote each: the lowest wins.
      {"kiv.fund @freqmin 20 @freqmax 22050", "440 1", 35.0, 1.0},
      // 220 Hz collects one vote from each partial.
      {"kiv.fund @freqmin 20 @freqmax 22050", "220 1 440 1 660 1 880 1", 57.0, 4.0},
      // Pitches 48 and 60 tie at 1.75 on the half-semitone grid.
      {"kiv.fund @grid 0.5 @freqmin 100 @freqmax 1000", "262 1 523 0.5 784 0.25", 48.0, 1.75},
      // 13000 Hz is pitch 128, past the last slot: only its subharmonics vote
      // (116, 109, 104, 100, 97, 94).
      {"kiv.fund @freqmin 20 @freqmax 22050", "13000 1", 94.0, 1.0},
      // A trailing odd atom is ignored; integers count as numbers.
      {"kiv.fund @freqmin 20", "440 1 262", 35.0, 1.0},
      // Before any bound is set the range is pitch 0 to 127. 7.85 Hz is pitch
      // -0.7: rounding truncates -0.2 toward zero, so it votes for pitch 0.
      {"kiv.fund", "7.85 3", 0.0, 3.0},
      // 27.5 Hz votes for 21, 9 and 2; its lower subharmonics fall below 0.
      {"kiv.fund", "27.5 2", 2.0, 2.0},
      // A frequency that is not a number votes for pitch 0 with every divisor.
      {"kiv.fund", "foo 2", 0.0, 14.0},
      // Votes below 0 lose to the lowest slot nobody voted for, which holds 0.
      {"kiv.fund", "8.1758 -1", 0.25, 0.0},
      {"kiv.fund @grid 0.25", "8.1758 -1 8.294 -1", 0.5, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " / " + c.list);
    t_object* x = make(c.box);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(numbers(x, c.list), (std::vector<double>{c.pitch, c.amplitude}));
    host.destroy(x);
  }
}

TEST_F(FundTest, EachListVotesAfresh) {
  t_object* x = make("kiv.fund @freqmin 20 @freqmax 22050");
  ASSERT_NE(x, nullptr);
  const struct {
    const char* list;
    double pitch, amplitude;
  } steps[] = {
      {"220 1 440 1 660 1 880 1", 57.0, 4.0},
      {"440 1", 35.0, 1.0},  // pitch 57 keeps none of its four votes
      {"8.1758 -1", 35.0, 0.0},
      {"262 2", 26.0, 2.0},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.list);
    EXPECT_EQ(numbers(x, s.list), (std::vector<double>{s.pitch, s.amplitude}));
  }
}

TEST_F(FundTest, RepeatsTheLastPitchWithAmplitudeZeroWhenNothingWins) {
  t_object* x = make("kiv.fund @freqmin 20 @freqmax 22050");
  ASSERT_NE(x, nullptr);
  // Nothing has won yet: the last pitch is still 0.
  EXPECT_EQ(numbers(x, std::vector<t_atom>{}), (std::vector<double>{0.0, 0.0}));
  EXPECT_EQ(numbers(x, "440 1"), (std::vector<double>{35.0, 1.0}));
  struct Case {
    const char* name;
    std::vector<t_atom> list;
  } cases[] = {
      {"empty list", {}},
      {"one atom", host::parse_atoms("440")},
      {"below the range", host::parse_atoms("5 1")},
      {"amplitude not a number", host::parse_atoms("440 foo")},
      {"frequency not a number", host::parse_atoms("foo 1")},
      {"zero frequency", host::parse_atoms("0 1")},
      {"negative frequency", host::parse_atoms("-440 1")},
      {"infinite frequency", floats({kInf, 1.0})},
      {"frequency not-a-number", floats({kNaN, 1.0})},
      // Every slot of the range holds not-a-number; slot 0 wins outside it.
      {"amplitude not-a-number", floats({440.0, kNaN})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(numbers(x, c.list), (std::vector<double>{35.0, 0.0}));
    EXPECT_EQ(fields(x).lastpitch, 35.0);
  }
  EXPECT_TRUE(errors().empty());
}

TEST_F(FundTest, WithTheDefaultRangeAnEmptyListGivesPitchZero) {
  t_object* x = make("kiv.fund");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(numbers(x, "440 1"), (std::vector<double>{35.0, 1.0}));
  // Slot 0 wins with 0, inside the range 0 to 127: the last pitch becomes 0.
  EXPECT_EQ(numbers(x, std::vector<t_atom>{}), (std::vector<double>{0.0, 0.0}));
  EXPECT_EQ(fields(x).lastpitch, 0.0);
}

TEST_F(FundTest, ReadsAtMostSixtyThreePairs) {
  t_object* x = make("kiv.fund @freqmin 20");
  ASSERT_NE(x, nullptr);
  // 63 pairs of 440 Hz, then pairs that would outvote them if read.
  std::vector<t_atom> list;
  for (int i = 0; i < 63; ++i) {
    list.push_back(host::make_long(440));
    list.push_back(host::make_long(1));
  }
  for (int i = 63; i < 100; ++i) {
    list.push_back(host::make_long(262));
    list.push_back(host::make_long(100));
  }
  ASSERT_EQ(list.size(), 200u);
  EXPECT_EQ(numbers(x, list), (std::vector<double>{35.0, 63.0}));
}

TEST_F(FundTest, GridKeepsOnlyTheQuantisedFractionalPart) {
  t_object* x = make("kiv.fund");
  ASSERT_NE(x, nullptr);
  struct Case {
    double value, grid;
  } cases[] = {
      {2.0, 1.0}, {0.3, 0.25},  {-0.5, 0.5}, {0.5, 0.5},   {2.5, 0.5}, {0.25, 0.25},
      {0.4, 0.5}, {0.87, 0.75}, {0.1, 1.0},  {0.875, 1.0}, {1.0, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    set(x, "grid", 0.5);
    set(x, "grid", c.value);
    EXPECT_EQ(attribute(x, "grid"), c.grid);
  }
  // A value with no fractional part to read leaves the grid as it was.
  for (double v : {kInf, -kInf, kNaN}) {
    SCOPED_TRACE(v);
    set(x, "grid", 0.75);
    set(x, "grid", v);
    EXPECT_EQ(attribute(x, "grid"), 0.75);
  }
  // No atoms, or a symbol (refused by the host), change nothing.
  EXPECT_TRUE(host.set_attribute(x, "grid", {}));
  EXPECT_EQ(attribute(x, "grid"), 0.75);
  host.send_text(x, "grid foo");
  EXPECT_EQ(attribute(x, "grid"), 0.75);
  EXPECT_EQ(errors().size(), 1u);
}

TEST_F(FundTest, FrequencyBoundsAreClampedToEachOtherAndTheAudibleRange) {
  struct Step {
    const char* attribute;
    double value;
    double freqmin, freqmax;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"at creation", {}},
      {"freqmin above the range", {{"freqmin", 30000, 22050, 22050}}},
      {"freqmax below freqmin", {{"freqmin", 30000, 22050, 22050}, {"freqmax", 10, 22050, 22050}}},
      {"freqmax below the range", {{"freqmax", 10, 20, 20}}},
      {"freqmin below the range", {{"freqmin", 5, 20, 22050}}},
      {"freqmin above freqmax", {{"freqmax", 300, 20, 300}, {"freqmin", 500, 300, 300}}},
      {"freqmax below freqmin", {{"freqmin", 500, 500, 22050}, {"freqmax", 300, 500, 500}}},
      {"inside", {{"freqmin", 100, 100, 22050}, {"freqmax", 1000, 100, 1000}}},
      // The clip filter turns a not-a-number into its lower bound, 20.
      {"not-a-number",
       {{"freqmax", 1000, 20, 1000}, {"freqmin", kNaN, 20, 1000}, {"freqmax", kNaN, 20, 20}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    t_object* x = make("kiv.fund");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(attribute(x, "freqmin"), 20.0);
    EXPECT_EQ(attribute(x, "freqmax"), 22050.0);
    for (const auto& s : c.steps) {
      set(x, s.attribute, s.value);
      EXPECT_EQ(attribute(x, "freqmin"), s.freqmin) << s.attribute << " " << s.value;
      EXPECT_EQ(attribute(x, "freqmax"), s.freqmax) << s.attribute << " " << s.value;
    }
    host.destroy(x);
  }
}

// The pitch factor as the object's description writes it, not 12 / ln 2:
// an octave is a hair over twelve semitones.
TEST(FundPitch, AnOctaveIsAHairOverTwelveSemitones) {
  const double octave = lists::fund::pitch_of(880.0, 1.0 / 440.0) - 69.0;
  EXPECT_GT(octave, 12.0 + 5e-9);
  EXPECT_LT(octave, 12.0 + 2e-8);
}

// The voting as a plain loop: every candidate of every partial through
// candidate(), a histogram of its own, and a scan of every slot upward.
lists::fund::Estimate plain_estimate(const std::vector<lists::fund::Partial>& partials,
                                     const lists::fund::Settings& s) {
  using namespace lists::fund;
  std::vector<double> histogram(kSlots, 0.0);
  const int n = std::min(static_cast<int>(partials.size()), kMaxPairs);
  for (int i = 0; i < n; ++i)
    for (int d = 1; d <= kDivisors; ++d) {
      const double q = candidate(partials[i], d, s);
      if (!(s.pitch_min <= q && q <= s.pitch_max)) continue;
      const int32_t slot = truncate_int32(q * 4.0 + 0.5);
      if (slot < 0 || slot >= kSlots || !partials[i].amplitude_is_number) continue;
      histogram[slot] += partials[i].amplitude;
    }
  double best = -1.0;
  int index = -1;
  for (int slot = 0; slot < kSlots; ++slot)
    if (histogram[slot] > best) {
      best = histogram[slot];
      index = slot;
    }
  Estimate e;
  const double pitch = index * 0.25;
  if (s.pitch_min <= pitch && pitch <= s.pitch_max && index != -1) {
    e.found = true;
    e.pitch = pitch;
    e.amplitude = histogram[index];
  }
  return e;
}

// The estimate takes the logarithms of all candidates before it votes and
// multiplies where that divides exactly; its votes and winner must be those
// of the plain loop to the last bit, over grids and bounds of every kind
// (the histogram's ends, not-a-number and infinite bounds, grids that are
// divided and multiplied, a negative refscale) and lists of every kind (partials at the bounds of
// each divisor, frequencies that are zero, negative, subnormal, huge, infinite or not numbers).
TEST(FundKernel, VotesAsThePlainLoopToTheLastBit) {
  using lists::fund::Partial;
  using lists::fund::Settings;
  const double r = 1.0 / 440.0;
  const double freqmin_zero = lists::fund::grid_pitch(0.0, r, 1.0);  // INT32_MIN
  const Settings settings[] = {
      {1.0, r, 0.0, 127.0},           // the bounds at creation
      {1.0, r, 21.0, 108.0},          // 27.5 to 4200 Hz
      {0.5, r, 43.5, 83.0},           // 100 to 1000 Hz
      {0.25, r, 15.0, 137.0},         // past the histogram's top
      {0.75, r, 20.25, 90.0},         // a grid that is divided
      {1.0, r, freqmin_zero, 127.0},  // freqmin 0
      {1.0, r, kNaN, 127.0},          // bounds that hold no value
      {1.0, r, 0.0, kNaN},            //
      {1.0, r, -kInf, kInf},          //
      {1.0, r, kInf, -kInf},          //
      {1.0, r, 90.0, 30.0},           // crossed bounds
      {0x1p-10, r, 60.0, 61.0},       // the finest grid multiplied
      {0x1p-11, r, 60.0, 61.0},       // finer: divided
      {1e-300, r, -1.0, 127.0},       // pitches beyond 32 bits
      {1024.0, r, 0.0, 127.0},        //
      {1.0, -r, -kInf, kInf},         // a negative refscale
      {1.0, kNaN, 0.0, 127.0},        //
  };
  std::mt19937_64 random(32);
  auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random);
  };
  auto number = [](double f, double a) { return Partial{f, true, a, true}; };
  std::vector<std::vector<Partial>> lists;
  for (int list = 0; list < 40; ++list) {
    std::vector<Partial> partials;
    const int size = list == 0 ? 70 : static_cast<int>(uniform(0.0, 40.0));
    for (int i = 0; i < size; ++i)
      partials.push_back(number(std::exp(uniform(0.0, 10.6)), uniform(-0.1, 1.0)));
    lists.push_back(partials);
  }
  // Partials whose candidates fall within a hair of each bound's pitch, for
  // every divisor, on each grid step either side.
  std::vector<Partial> edges;
  for (double pitch :
       {-0.125, 0.0, 15.0, 20.25, 21.0, 43.5, 60.0, 61.0, 83.0, 90.0, 108.0, 126.875, 127.0, 137.0})
    for (double step : {-2.0, -1.0, -0.5, -0.375, -0.25, 0.0, 0.25, 0.375, 0.5, 1.0, 2.0})
      for (int d = 1; d <= 7; ++d) {
        const double f = 440.0 * std::exp2((pitch + step - 69.0) / 12.0) * d;
        for (double scale : {1.0 - 1e-15, 1.0, 1.0 + 1e-15})
          edges.push_back(number(f * scale, 1.0 + 0.001 * d));
      }
  for (std::size_t i = 0; i < edges.size(); i += 60)
    lists.emplace_back(edges.begin() + static_cast<std::ptrdiff_t>(i),
                       edges.begin() + static_cast<std::ptrdiff_t>(std::min(i + 60, edges.size())));
  const double tiny = std::numeric_limits<double>::denorm_min();
  lists.push_back({number(0.0, 1.0), number(-440.0, 1.0), number(kInf, 1.0), number(-kInf, 1.0),
                   number(kNaN, 1.0), number(tiny, 1.0), number(1e-310, 1.0), number(1e308, 1.0),
                   number(std::numeric_limits<double>::max(), 1.0), number(440.0, kNaN),
                   number(440.0, kInf), number(220.0, -kInf)});
  lists.push_back({Partial{440.0, false, 1.0, true}, Partial{440.0, true, 1.0, false},
                   Partial{0.0, false, 0.5, true}, number(880.0, 2.0)});
  std::vector<double> histogram(lists::fund::kSlots, 0.0);
  auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
  for (const Settings& s : settings)
    for (const auto& partials : lists) {
      SCOPED_TRACE(testing::Message()
                   << "grid " << s.grid << ", refscale " << s.refscale << ", pitches "
                   << s.pitch_min << " to " << s.pitch_max << ", list of " << partials.size()
                   << " starting " << (partials.empty() ? 0.0 : partials[0].freq_hz));
      const auto expected = plain_estimate(partials, s);
      const auto e = lists::fund::estimate(partials.data(), static_cast<int>(partials.size()), s,
                                           histogram.data());
      EXPECT_EQ(e.found, expected.found);
      EXPECT_EQ(bits(e.pitch), bits(expected.pitch));
      EXPECT_EQ(bits(e.amplitude), bits(expected.amplitude));
      EXPECT_EQ(std::count(histogram.begin(), histogram.end(), 0.0), lists::fund::kSlots);
    }
}

TEST_F(FundTest, PitchBoundsFollowTheGridInForceWhenTheFrequencyIsSet) {
  t_object* x = make("kiv.fund");
  ASSERT_NE(x, nullptr);
  // At creation the bounds are 0 and 127 whatever the frequencies hold.
  EXPECT_EQ(fields(x).pitchmin, 0.0);
  EXPECT_EQ(fields(x).pitchmax, 127.0);
  set(x, "freqmin", 20);
  set(x, "freqmax", 22050);
  EXPECT_EQ(fields(x).pitchmin, 15.0);
  EXPECT_EQ(fields(x).pitchmax, 137.0);
  set(x, "freqmin", 100);  // pitch 43.35
  EXPECT_EQ(fields(x).pitchmin, 43.0);
  set(x, "grid", 0.5);
  EXPECT_EQ(fields(x).pitchmin, 43.0);  // still on the old grid
  set(x, "freqmin", 100);
  EXPECT_EQ(fields(x).pitchmin, 43.5);
  set(x, "freqmax", 1000);
  EXPECT_EQ(fields(x).pitchmax, 83.0);
}

TEST_F(FundTest, DeclaresItsAttributesWithLabelsDefaultsAndClipFilters) {
  const auto info = host.class_info("kiv.fund");
  ASSERT_TRUE(info);
  ASSERT_EQ(info->attributes.size(), 4u);
  EXPECT_EQ(info->attributes[0].name, "splash");
  struct Expected {
    const char* name;
    std::optional<std::string> label;
    const char* default_text;
    bool clipped;
  } expected[] = {
      {"grid", std::nullopt, "1.", false},
      {"freqmin", "Minimum Frequency", "100.", true},
      {"freqmax", "Maximum Frequency", "22050.", true},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& a = info->attributes[i + 1];
    const auto& e = expected[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(a.name, e.name);
    EXPECT_EQ(a.type, "float64");
    EXPECT_TRUE(a.custom_setter);
    EXPECT_EQ(a.property("label"), e.label);
    EXPECT_EQ(a.property("default"), e.default_text);
    EXPECT_EQ(a.clip_min, e.clipped ? std::optional(20.0) : std::nullopt);
    EXPECT_EQ(a.clip_max, e.clipped ? std::optional(22050.0) : std::nullopt);
  }
  // The constructor writes its own values, not the declared defaults.
  t_object* x = make("kiv.fund");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(attribute(x, "grid"), 1.0);
  EXPECT_EQ(attribute(x, "freqmin"), 20.0);
}

TEST_F(FundTest, AssistTextsDependOnlyOnTheDirection) {
  t_object* x = make("kiv.fund");
  ASSERT_NE(x, nullptr);
  for (int index : {0, 1, 7}) {
    EXPECT_EQ(host.assist(x, true, index), "(list) Frequency Amplitudes Pairs");
    EXPECT_EQ(host.assist(x, false, index), "(list) MIDI Rounded Frequency, Linear Amplitude");
  }
  EXPECT_EQ(host.outlet_count(x), 1);
}

TEST_F(FundTest, RefusesCreationWithoutItsHistogram) {
  host.fail_allocation(1);
  EXPECT_EQ(host.create("kiv.fund"), nullptr);
  EXPECT_EQ(host.live_objects(), 0u);
  EXPECT_EQ(host.live_blocks(), 0u);
  // The next creation is unaffected.
  EXPECT_NE(make("kiv.fund"), nullptr);
}

TEST_F(FundTest, ALongListIsReadUpToItsSixtyThirdPair) {
  t_object* x = make("kiv.fund @freqmin 20");
  ASSERT_NE(x, nullptr);
  std::vector<t_atom> list(100000, host::make_long(440));
  call_list(x, static_cast<t_int32>(list.size()), list.data());
  ASSERT_EQ(recorder.messages.size(), 1u);
  EXPECT_EQ(recorder.numbers(0), (std::vector<double>{35.0, 63.0 * 440.0}));
}

}  // namespace
}  // namespace kiv::test
