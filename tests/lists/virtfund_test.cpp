// kiv.virtfund through the host: the interval search, its outputs and their
// order, the iteration limit and the list reading.
#include <cmath>
#include <limits>

#include "list_support.h"
#include "lists/virtfund/virtfund_record.h"

namespace kiv::test {
namespace {

using host::ConsoleLine;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Compared whole with the recorded console text in StopsAtTheIterationLimit, so the wording here
// and the object's own must change together.
constexpr const char* kWarning =
    "had to stop, too many iterations, try increasing max_iterations attribute";

// The factor that moves a fundamental to the middle of its tolerance
// interval with the default grid ratio 0.01.
const double kMiddle = (1.0 / 1.01 + 1.01) / 2.0;

using VirtfundFields = lists::virtfund::t_virtfund;

// Adds two things to the shared list fixture: a view of the object's own record, for values no
// message carries such as the step count, and a reader that checks the message order while it
// picks out the estimate.
class VirtfundTest : public ListObjectTest {
 protected:
  // Valid only for a kiv.virtfund object, whose memory is read as its record. The reference is a
  // live view, not a copy: read it before host.destroy.
  const VirtfundFields& fields(t_object* x) { return *reinterpret_cast<const VirtfundFields*>(x); }

  // The estimate of the one answer that carries one, or not-a-number; checks
  // the shape of the answer on the way.
  double estimate(t_object* x, const std::vector<t_atom>& list) {
    const auto out = answer(x, list);
    EXPECT_GE(out.size(), 1u);
    // EXPECT_GE records a failure but does not return, so an empty answer has to leave here before
    // out[0] is read.
    if (out.empty()) return kNaN;
    EXPECT_EQ(out[0].outlet, 1);
    EXPECT_EQ(out[0].selector, "calculation_time");
    // A calculation time alone is a proper answer without an estimate, so no failure is recorded
    // here. A caller that expected a number still fails, since not-a-number lies far more than a
    // few ULP from any expected value.
    if (out.size() == 1) return kNaN;
    EXPECT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1].outlet, 1);
    EXPECT_EQ(out[1].selector, "success");
    EXPECT_EQ(out[2].outlet, 0);
    EXPECT_EQ(out[2].selector, "float");
    return out.size() == 3 ? atom_getfloat(&out[2].atoms[0]) : kNaN;
  }
  double estimate(t_object* x, const std::string& text) {
    return estimate(x, host::parse_atoms(text));
  }
};

TEST_F(VirtfundTest, FindsTheHighestFundamentalThatFitsEveryPartial) {
  t_object* x = make("kiv.virtfund");
  ASSERT_NE(x, nullptr);
  struct Case {
    // Atoms rather than text, because one case holds infinities and not-a-number built with
    // floats().
    std::vector<t_atom> list;
    double expected;
  } cases[] = {
      // A single partial is its own fundamental.
      {host::parse_atoms("440"), 440.0 * kMiddle},
      {host::parse_atoms("200 300"), 100.0 * kMiddle},
      {host::parse_atoms("220 330 440"), 110.0 * kMiddle},
      {host::parse_atoms("300 400 500"), 100.0 * kMiddle},
      {host::parse_atoms("300 200"), 100.0 * kMiddle},
      // Zeros (the padding of a peak list), symbols and values that are not
      // finite are left out wherever they stand.
      {host::parse_atoms("200 300 0 0 0"), 100.0 * kMiddle},
      {host::parse_atoms("0 200 foo 0 300"), 100.0 * kMiddle},
      {floats({200.0, kInf, 300.0, kNaN, -kInf}), 100.0 * kMiddle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    const double e = estimate(x, c.list);
    // The midpoint of two bounds each rounded once: a few ULP from the exact
    // product.
    EXPECT_ULP_NEAR(e, c.expected, 4);
  }
  EXPECT_TRUE(console_texts(ConsoleLine::Kind::kWarning).empty());
}

TEST_F(VirtfundTest, CloseFrequenciesShareOneFundamental) {
  t_object* x = make("kiv.virtfund");
  ASSERT_NE(x, nullptr);
  // At 1 % the tolerance bands are [435.6, 444.4] and [436.6, 445.4]. They overlap in [436.6,
  // 444.4], whose middle, about 440.5, lies between the two partials.
  const double e = estimate(x, "440 441");
  EXPECT_GT(e, 440.0);
  EXPECT_LT(e, 441.0);
}

// Zeros, symbols and non-finite values are skipped, but a negative value rejects the whole list:
// were -300 merely skipped, 200 alone would still give an estimate.
TEST_F(VirtfundTest, SendsOnlyTheCalculationTimeWhenNothingFits) {
  t_object* x = make("kiv.virtfund");
  ASSERT_NE(x, nullptr);
  struct Case {
    const char* name;
    std::vector<t_atom> list;
  } cases[] = {
      {"empty list", {}},
      {"only zeros and symbols", host::parse_atoms("0 foo 0")},
      {"a negative value", host::parse_atoms("200 -300")},
      {"only non-finite values", floats({kNaN, kInf})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto out = answer(x, c.list);
    // Exactly one message tells "nothing fits" from a search stopped by the limit, which also
    // sends a success of 0.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].selector, "calculation_time");
    ASSERT_EQ(out[0].atoms.size(), 1u);
    EXPECT_EQ(out[0].atoms[0].a_type, A_FLOAT);
    // The elapsed time differs from run to run, so only its type and sign can be checked.
    EXPECT_GE(atom_getfloat(&out[0].atoms[0]), 0.0);
  }
  EXPECT_TRUE(host.console().empty());
}

TEST_F(VirtfundTest, StopsAtTheIterationLimit) {
  struct Case {
    const char* box;
    bool warns;
  } cases[] = {{"kiv.virtfund @max_iterations 1", true},
               {"kiv.virtfund @max_iterations 1 @quiet 1", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    // The console is shared by both rounds: without this the warning of the first would be counted
    // against the quiet object of the second.
    host.clear_console();
    t_object* x = make(c.box);
    ASSERT_NE(x, nullptr);
    const auto out = answer(x, "440 880");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].selector, "calculation_time");
    EXPECT_EQ(out[1].outlet, 1);
    EXPECT_EQ(out[1].selector, "success");
    ASSERT_EQ(out[1].atoms.size(), 1u);
    // The type is checked first because w_long is one member of a union and means nothing for a
    // float atom.
    EXPECT_EQ(out[1].atoms[0].a_type, A_LONG);
    EXPECT_EQ(out[1].atoms[0].a_w.w_long, 0);
    const auto warnings = console_texts(ConsoleLine::Kind::kWarning);
    // Quiet mode drops the console warning only; both rounds must send the same two messages.
    EXPECT_EQ(warnings, c.warns ? std::vector<std::string>{kWarning} : std::vector<std::string>{});
    host.destroy(x);
  }
}

TEST_F(VirtfundTest, EveryTrialCountsOneStep) {
  // 200 300 (and 300 200, bounded by its smallest value) take four trials:
  // the first partial, a failed and a good harmonic of the second, and the
  // final interval.
  struct Case {
    const char* list;
    t_atom_long max_iterations;
    bool succeeds;
  } cases[] = {
      {"200 300", 4, true},  {"200 300", 3, false},      {"300 200", 4, true},
      {"300 200", 3, false}, {"0 300 0 200 0", 4, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " limit " + std::to_string(c.max_iterations));
    t_object* x = make("kiv.virtfund @max_iterations " + std::to_string(c.max_iterations));
    ASSERT_NE(x, nullptr);
    const auto out = answer(x, c.list);
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[1].atoms[0].a_w.w_long, c.succeeds ? 1 : 0);
    // The trial that goes past the limit is counted before the search stops: limit 3 ends with a
    // count of 4, while limit 4 ends with the same 4 and succeeds. The success flag above is what
    // tells the two apart.
    EXPECT_EQ(fields(x).itercount, c.succeeds ? 4 : c.max_iterations + 1);
    host.destroy(x);
  }
}

TEST_F(VirtfundTest, NonFiniteValuesDoNotSpinTheHarmonicLoop) {
  // The largest limit is set on purpose, so that it cannot cut short a loop running on infinity.
  // Four steps, as for plain 200 300, show that the infinity never entered the search.
  t_object* x = make("kiv.virtfund @max_iterations 2147483647");
  ASSERT_NE(x, nullptr);
  EXPECT_ULP_NEAR(estimate(x, floats({200.0, kInf, 300.0})), 100.0 * kMiddle, 4);
  EXPECT_EQ(fields(x).itercount, 4);
}

TEST_F(VirtfundTest, SearchesVeryLongListsWithoutDeepRecursion) {
  t_object* x = make("kiv.virtfund @max_iterations 2147483647");
  ASSERT_NE(x, nullptr);
  // A million equal partials: one level per partial, far deeper than a call
  // stack would allow.
  std::vector<t_atom> list(1000000, host::make_long(100));
  // Goes around host.send, which stops at 32767 atoms. The answer is then read by absolute index
  // from the recorder, so nothing may be sent to this object earlier in the test.
  call_list(x, static_cast<t_int32>(list.size()), list.data());
  ASSERT_EQ(recorder.messages.size(), 3u);
  EXPECT_ULP_NEAR(recorder.numbers(2)[0], 100.0 * kMiddle, 4);
  // One trial for each of the million partials, plus one for the final interval.
  EXPECT_EQ(fields(x).itercount, 1000001);
  // Checked while the object is still alive: the search must release its working memory before the
  // list method returns, not when the object is freed.
  EXPECT_EQ(host.live_blocks(), 0u);
}

TEST_F(VirtfundTest, GridRatioSetsTheToleranceBand) {
  t_object* x = make("kiv.virtfund");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(attribute(x, "gridratio"), 0.01);
  EXPECT_EQ(fields(x).ratioup, 1.01);
  EXPECT_EQ(fields(x).ratiodown, 1.0 / 1.01);
  // 440 and 450 are not one harmonic of a common fundamental at 1 %, but are
  // at 5 %: then the estimate is the middle of [450 ÷ 1.05, 440 × 1.05].
  const auto narrow = answer(x, "440 450");
  // At 1 % the bands end at 444.4 and start at 445.5, so they miss each other. The search may find
  // nothing or settle on higher harmonics; an estimate is therefore optional, but one near 440
  // would be wrong.
  ASSERT_FALSE(narrow.empty());
  if (narrow.size() == 3) {
    EXPECT_LT(atom_getfloat(&narrow[2].atoms[0]), 300.0);
  }
  set(x, "gridratio", 0.05);
  EXPECT_EQ(fields(x).gridratio, 0.05);
  // Both ratios are stored values derived from gridratio, so the setter has to refresh them along
  // with it.
  EXPECT_EQ(fields(x).ratioup, 1.05);
  EXPECT_EQ(fields(x).ratiodown, 1.0 / 1.05);
  // The interval is [428.6, 462], its middle about 445.3.
  EXPECT_ULP_NEAR(estimate(x, "440 450"), (450.0 / 1.05 + 440.0 * 1.05) * 0.5, 4);
  // No atoms leave it as it is.
  EXPECT_TRUE(host.set_attribute(x, "gridratio", {}));
  EXPECT_EQ(fields(x).gridratio, 0.05);
}

TEST_F(VirtfundTest, IterationLimitIsClippedToItsRange) {
  t_object* x = make("kiv.virtfund");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(attribute(x, "max_iterations"), 1024.0);
  // 5000000000 does not fit in 32 bits and would wrap to 705032704, a value inside the range, so
  // clipping has to come before any narrowing. A fraction is cut off, not rounded: 12.7 gives 12.
  struct Case {
    t_atom value;
    t_atom_long stored;
  } cases[] = {
      {host::make_long(0), 1},
      {host::make_long(-5), 1},
      {host::make_long(5000000000), 2147483647},
      {host::make_float(3e9), 2147483647},
      {host::make_float(12.7), 12},
      {host::make_long(77), 77},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(host::atom_text(c.value));
    host.set_attribute(x, "max_iterations", std::span(&c.value, 1));
    EXPECT_EQ(fields(x).max_iterations, c.stored);
  }
}

TEST_F(VirtfundTest, DeclaresItsAttributesAndOutlets) {
  const auto info = host.class_info("kiv.virtfund");
  ASSERT_TRUE(info);
  // Attributes are looked up by position below, so adding or reordering one in the class shifts
  // these indices. The one at index 0 is only counted.
  ASSERT_EQ(info->attributes.size(), 4u);
  const auto& gridratio = info->attributes[1];
  EXPECT_EQ(gridratio.name, "gridratio");
  EXPECT_EQ(gridratio.type, "float64");
  EXPECT_TRUE(gridratio.custom_setter);
  EXPECT_EQ(gridratio.property("label"), "Grid Ratio");
  EXPECT_FALSE(gridratio.clip_min || gridratio.clip_max || gridratio.property("default"));
  const auto& limit = info->attributes[2];
  EXPECT_EQ(limit.name, "max_iterations");
  EXPECT_EQ(limit.type, "atom_long");
  EXPECT_EQ(limit.property("label"), "Maximum Number of Iterations");
  EXPECT_EQ(limit.clip_min, 1.0);
  EXPECT_EQ(limit.clip_max, 2147483647.0);
  const auto& quiet = info->attributes[3];
  EXPECT_EQ(quiet.name, "quiet");
  EXPECT_EQ(quiet.type, "char");
  EXPECT_EQ(quiet.property("label"), "Quiet Mode");
  EXPECT_EQ(quiet.property("style"), "onoff");

  t_object* x = make("kiv.virtfund");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(host.outlet_count(x), 2);
  EXPECT_EQ(host.assist(x, true, 0), "(list) Frequencies");
  EXPECT_EQ(host.assist(x, false, 0), "Virtual Fundamental Frequency Estimation");
  EXPECT_EQ(host.assist(x, false, 1), "Calulation Time");
  // An index past the last outlet gets the text of the last one.
  EXPECT_EQ(host.assist(x, false, 4), "Calulation Time");
}

TEST_F(VirtfundTest, OutOfMemoryIsReportedAndNothingIsSent) {
  t_object* x = make("kiv.virtfund");
  ASSERT_NE(x, nullptr);
  // Armed after the object exists, so that the failure strikes the list method and not the
  // creation.
  host.fail_allocation(1);
  // Not even the calculation time is sent, unlike the answer when nothing fits.
  EXPECT_TRUE(answer(x, "200 300").empty());
  EXPECT_EQ(errors().size(), 1u);
  EXPECT_EQ(host.live_blocks(), 0u);
  // The failure applies to a single allocation, and the same object must work again on the next
  // list.
  EXPECT_ULP_NEAR(estimate(x, "200 300"), 100.0 * kMiddle, 4);
}

}  // namespace
}  // namespace kiv::test
