// kiv.slope through the host: the least-squares slope of a list against its
// positions 1 … N.
#include <cmath>
#include <limits>

#include "list_support.h"

namespace kiv::test {
namespace {

class SlopeTest : public ListObjectTest {};

TEST_F(SlopeTest, GivesTheSlopeAgainstThePositions) {
  t_object* x = make("kiv.slope");
  ASSERT_NE(x, nullptr);
  struct Case {
    const char* list;
    double slope;
    int ulps;  // 0: the arithmetic is exact
  } cases[] = {
      {"1 2 3", 1.0, 0},
      {"3 1", -2.0, 0},
      {"5 5 5 5", 0.0, 0},
      // Σp² = 55 comes from the rounded 1/6: a few ULP off 1.7.
      {"60 62 64 65 67", 1.7, 4},
      // A symbol counts as 0 and keeps its position.
      {"1 foo 3", 1.0, 0},
      {"foo 1", 1.0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    EXPECT_ULP_NEAR(number(x, c.list), c.slope, c.ulps);
  }
}

TEST_F(SlopeTest, FewerThanTwoValuesGiveNotANumber) {
  t_object* x = make("kiv.slope");
  ASSERT_NE(x, nullptr);
  for (const auto& list :
       {host::parse_atoms("7"), std::vector<t_atom>{}, host::parse_atoms("foo")}) {
    const auto out = answer(x, list);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].selector, "float");
    EXPECT_TRUE(std::isnan(atom_getfloat(&out[0].atoms[0])));
  }
  EXPECT_TRUE(host.console().empty());
}

TEST_F(SlopeTest, NonFiniteValuesPassThrough) {
  t_object* x = make("kiv.slope");
  ASSERT_NE(x, nullptr);
  EXPECT_TRUE(std::isnan(numbers(x, floats({1.0, std::nan(""), 3.0}))[0]));
  EXPECT_TRUE(std::isnan(numbers(x, floats({1.0, std::numeric_limits<double>::infinity()}))[0]));
}

// y = 3p + 2 for lists longer than N × (N + 1) fits in 32 bits (N = 46341
// on), through a direct call since host messages stop at 32767 atoms.
TEST_F(SlopeTest, LongListsGiveTheRightSlope) {
  t_object* x = make("kiv.slope");
  ASSERT_NE(x, nullptr);
  for (t_int32 n : {32767, 46340, 46341, 100000, 1000000}) {
    SCOPED_TRACE(n);
    std::vector<t_atom> list;
    for (t_int32 p = 1; p <= n; ++p)
      list.push_back(host::make_long(3 * static_cast<t_atom_long>(p) + 2));
    recorder.messages.clear();
    call_list(x, n, list.data());
    ASSERT_EQ(recorder.messages.size(), 1u);
    // The sums of a million terms round at every step: close, not exact.
    EXPECT_NEAR(recorder.numbers(0)[0], 3.0, 1e-6);
  }
}

TEST_F(SlopeTest, AssistTexts) {
  t_object* x = make("kiv.slope");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(host.assist(x, true, 0), "MIDI Note Number In");
  EXPECT_EQ(host.assist(x, false, 0), "Frequency Out");
  EXPECT_EQ(host.assist(x, false, 3), "Frequency Out");
}

}  // namespace
}  // namespace kiv::test
