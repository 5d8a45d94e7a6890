// The program's numbers: the text of a double is std::to_chars's shortest
// form (its shortcut for integers included) and "nan", "inf", "-inf".
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "tools/analysis/analysis.h"
#include "tools/analysis/demo.h"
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
  std::vector<double> values = {
      0.0, 1.0, 0.5, 1378.125, std::numeric_limits<double>::quiet_NaN(),
      std::numeric_limits<double>::infinity(), std::numeric_limits<double>::denorm_min(),
      std::numeric_limits<double>::min(), std::nextafter(std::numeric_limits<double>::min(), 0.0),
      std::numeric_limits<double>::max(), std::numeric_limits<double>::epsilon(),
      // Seventeen digits.
      0.1 + 0.2, 1.0 / 3.0, std::nextafter(1.0, 2.0), std::nextafter(1.0, 0.0),
      // Around 2^53 and past 2^64, where to_chars writes
      // the exact integer in fixed form when it is not
      // longer: 123456789012345683968.
      123456789012345678.0, 1.2345678901234568e20, 9.999999999999999e21, 18446744073709551616.0,
      // Where the fixed form ties with the exponent form
      // or loses by one: one digit or more at 10^-3 to
      // 10^-5.
      0.001, 0.0005, 0.0001, 0.00012345, 0.00015, 0.000015, 1.5e-7, 9.5e-5,
      // A point after one to sixteen digits.
      1.5, 12345.678, 123456789.25, 4503599627370495.5};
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
  // Past 2^53: integers of every size up to 10^23, and the doubles after
  // them.
  for (double x = two53; x < 1e23; x *= 1.37) {
    values.push_back(x);
    values.push_back(std::nextafter(x, HUGE_VAL));
  }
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
  // Every bit pattern, the subnormals, then values of the size of the
  // tables' cells.
  for (int i = 0; i < 4000000; ++i) expect_same(from_bits(random()));
  for (int i = 0; i < 500000; ++i) expect_same(from_bits(random() >> 12));
  std::uniform_real_distribution<double> cell(-2.0e4, 2.0e4);
  for (int i = 0; i < 500000; ++i) {
    const double v = cell(random);
    expect_same(v);
    expect_same(std::round(v * 8) / 8);  // few digits after the point
  }
}

TEST(Numbers, ShortDigitStringsAreWrittenAsToChars) {
  // Random bits give sixteen or seventeen digits: here one to seventeen
  // digits at every power of ten, where the fixed and exponent forms are
  // weighed against each other.
  std::mt19937_64 random(3);
  for (int i = 0; i < 1000000; ++i) {
    const int digits = static_cast<int>(random() % 17) + 1;
    const std::uint64_t low =
        digits == 1 ? 1 : static_cast<std::uint64_t>(std::pow(10, digits - 1));
    const std::uint64_t d = low + random() % (low * 9);
    const int e = static_cast<int>(random() % 640) - 330;
    const std::string text = std::to_string(d) + "e" + std::to_string(e);
    double v = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    expect_same(v);
  }
}

class NumbersOfATable : public test::HostTest {};

TEST_F(NumbersOfATable, EveryCellAndItsNeighboursAreWrittenAsToChars) {
  // The cells of the default set's table of the demo sound, and the
  // doubles next to them.
  analysis::AnalysisSettings settings;
  settings.objects = analysis::default_objects(settings);
  std::vector<std::string> notes;
  analysis::Analysis analysis(host, settings, analysis::kDemoSampleRate, notes);
  std::vector<double> cells;
  const auto on_row = [&](std::span<const double> values, std::span<const std::uint8_t> present,
                          const analysis::FrameView&) {
    for (std::size_t c = 0; c < values.size(); ++c)
      if (present[c]) cells.push_back(values[c]);
  };
  analysis.process(analysis::demo_sound(), on_row);
  analysis.finish(on_row);
  ASSERT_GT(cells.size(), 10000u);
  ASSERT_GT(std::count_if(cells.begin(), cells.end(), [](double v) { return v != std::floor(v); }),
            5000);
  for (double v : cells) {
    expect_same(v);
    expect_same(std::nextafter(v, HUGE_VAL));
    expect_same(std::nextafter(v, -HUGE_VAL));
  }
}

}  // namespace
}  // namespace kiv::tool::output
