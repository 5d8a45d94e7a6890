// The program's numbers: the text of a double is std::to_chars's shortest
// form (its shortcut for integers included) and "nan", "inf", "-inf".
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tools/output/numbers.h"

namespace kiv::tool::output {
namespace {

std::string reference(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// Compares both signs of v; stops the test at the first difference.
void expect_same(double v) {
  for (const double x : {v, -v}) {
    char buf[kNumberRoom];
    const std::string got(buf, write_number(buf, x));
    ASSERT_EQ(got, reference(x)) << std::hexfloat << x;
    std::string appended = "x";
    append_number(appended, x);
    ASSERT_EQ(appended, "x" + got);
  }
}

double from_bits(std::uint64_t bits) {
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

TEST(Numbers, EdgeCasesAreWrittenAsToChars) {
  std::vector<double> values = {0.0,
                                1.0,
                                0.5,
                                1378.125,
                                std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::min(),
                                std::nextafter(std::numeric_limits<double>::min(), 0.0),
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::epsilon()};
  // Powers of ten and their neighbours, and a digit or two times them.
  for (int e = -325; e <= 308; ++e) {
    const double p = std::pow(10.0, e);
    for (double x :
         {p, std::nextafter(p, 0.0), std::nextafter(p, HUGE_VAL), 2 * p, 12 * p, 99 * p, 123 * p})
      values.push_back(x);
  }
  // Around 2^53, where the doubles stop being every integer, and the
  // other powers of two.
  const double two53 = 9007199254740992.0;
  for (double d = -4; d <= 4; ++d) values.push_back(two53 + 2 * d);
  for (double x = std::nextafter(two53, 0.0); x > two53 - 8; x = std::nextafter(x, 0.0))
    values.push_back(x);
  for (int e = -1074; e <= 1023; ++e) values.push_back(std::ldexp(1.0, e));
  for (double v : values) expect_same(v);
}

TEST(Numbers, IntegersAreWrittenAsToChars) {
  for (std::int64_t i = 0; i <= 1000000; ++i) expect_same(static_cast<double>(i));
  // A digit string and up to fifteen zeros: where the exponent form is shorter.
  for (std::int64_t d = 1; d < 1000; ++d)
    for (std::int64_t scale = 1; d * scale < 9007199254740992; scale *= 10)
      expect_same(static_cast<double>(d * scale));
  std::mt19937_64 random(1);
  for (int i = 0; i < 500000; ++i) {
    const int bits = static_cast<int>(random() % 53) + 1;
    expect_same(static_cast<double>(random() >> (64 - bits)));
  }
}

TEST(Numbers, RandomDoublesAreWrittenAsToChars) {
  std::mt19937_64 random(2);
  // Every bit pattern, then values of the size of the tables' cells.
  for (int i = 0; i < 1000000; ++i) expect_same(from_bits(random()));
  std::uniform_real_distribution<double> cell(-2.0e4, 2.0e4);
  for (int i = 0; i < 500000; ++i) {
    const double v = cell(random);
    expect_same(v);
    expect_same(std::round(v * 8) / 8);  // few digits after the point
  }
}

}  // namespace
}  // namespace kiv::tool::output
