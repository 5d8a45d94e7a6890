// kiv.decrease through the host: each value's drop from the first divided by
// its place, over the sum of the values.
#include <cmath>
#include <limits>

#include "list_support.h"

namespace kiv::test {
namespace {

class DecreaseTest : public ListObjectTest {};

TEST_F(DecreaseTest, GivesTheDecreaseFactor) {
  t_object* x = make("kiv.decrease");
  ASSERT_NE(x, nullptr);
  struct Case {
    std::vector<t_atom> list;
    double expected;
    int ulps;  // 0: the arithmetic is exact
  } cases[] = {
      // ((0.5 − 1) ÷ 2 + (0.25 − 1) ÷ 3) ÷ 1.75: the thirds round.
      {host::parse_atoms("1 0.5 0.25"), -2.0 / 7.0, 4},
      {host::parse_atoms("2 2 2"), 0.0, 0},
      {host::parse_atoms("1 0 0"), -5.0 / 6.0, 4},
      {host::parse_atoms("0 1 2"), 7.0 / 18.0, 4},
      {host::parse_atoms("5"), 0.0, 0},
      // A zero sum, and an empty list, give 0.
      {host::parse_atoms("1 -1"), 0.0, 0},
      {{}, 0.0, 0},
      {host::parse_atoms("foo bar"), 0.0, 0},
      // A symbol first makes the reference 0.
      {host::parse_atoms("foo 1 2"), 7.0 / 18.0, 4},
      // A symbol elsewhere is skipped but keeps its place: 0.25 is divided by 3.
      {host::parse_atoms("1 foo 0.25"), -0.2, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    const auto out = answer(x, c.list);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].selector, "float");
    EXPECT_ULP_NEAR(atom_getfloat(&out[0].atoms[0]), c.expected, c.ulps);
  }
  EXPECT_TRUE(host.console().empty());
}

TEST_F(DecreaseTest, NotANumberPassesThrough) {
  t_object* x = make("kiv.decrease");
  ASSERT_NE(x, nullptr);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(std::isnan(numbers(x, floats({1.0, nan}))[0]));
  EXPECT_TRUE(std::isnan(numbers(x, floats({nan, 1.0}))[0]));
  EXPECT_TRUE(std::isnan(numbers(x, floats({1.0, inf}))[0]));  // inf ÷ inf
}

TEST_F(DecreaseTest, AssistTexts) {
  t_object* x = make("kiv.decrease");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(host.assist(x, true, 0), "(list) List of Amplitudes");
  EXPECT_EQ(host.assist(x, false, 0), "Decrease Factor");
}

}  // namespace
}  // namespace kiv::test
