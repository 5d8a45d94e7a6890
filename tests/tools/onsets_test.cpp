// The peak picker behind the onset marks of the picture's flux lane.
#include "tools/output/onsets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using kiv::tool::output::OnsetRule;
using kiv::tool::output::pick_onsets;

// Feeds small made-up series to pick_onsets and compares the places it returns with the expected
// ones. hits, noisy and ramp build the longer series, short ones are written out in the table, and
// kGap, a NaN, stands for a missing value. Each case joins a series with a rule, and one loop runs
// them all. Places are indices counted from 0.
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

// A place and the height added to the floor there. The place must be below the n given to hits,
// which checks the bounds of the two decay places but not of this one.
struct Hit {
  std::size_t at;
  double height;
};

// A low, slightly uneven floor with a hit decaying over three places at each
// of the given ones.
std::vector<double> hits(std::size_t n, const std::vector<Hit>& at) {
  std::vector<double> x(n);
  // (i * 7) % 5 runs through 0, 2, 4, 1, 3, so the floor repeats 0.05, 0.06, 0.07, 0.055, 0.065.
  for (std::size_t i = 0; i < n; ++i) x[i] = 0.05 + 0.02 * static_cast<double>((i * 7) % 5) / 4.0;
  for (const Hit& h : at) {
    x[h.at] += h.height;
    // A hit of 1 adds 1, 1/3 and 1/9. The tail is cut at the end of the series, as for the hit at
    // 19 of 20.
    if (h.at + 1 < n) x[h.at + 1] += h.height / 3;
    if (h.at + 2 < n) x[h.at + 2] += h.height / 9;
  }
  return x;
}

// Ups and downs of 0.2 to 0.6 with a hit of 2 at the given place.
std::vector<double> noisy(std::size_t n, std::size_t hit) {
  const double pattern[] = {0.3, 0.5, 0.2, 0.6};
  std::vector<double> x(n);
  for (std::size_t i = 0; i < n; ++i) x[i] = pattern[i % 4];
  // Replaces the pattern's value instead of adding to it: place 21 would hold 0.5 (21 % 4 is 1)
  // and becomes exactly 2.
  x[hit] = 2.0;
  return x;
}

std::vector<double> ramp(std::size_t n, double step) {
  std::vector<double> x(n);
  for (std::size_t i = 0; i < n; ++i) x[i] = 1.0 + step * static_cast<double>(i);
  return x;
}

struct Case {
  const char* name;
  std::vector<double> flux;
  OnsetRule rule;
  std::vector<std::size_t> expected;
};

TEST(PickOnsets, FindsThePeaksTheRuleDescribes) {
  // The third number is the height needed over the median: the hit of 0.02 fails it, the one of
  // 0.3 passes. The last is the gap: peaks at 3 and 7 both stay, those at 3 and 5 are too close.
  const OnsetRule rule{1, 6, 0.1, 0.0, 4};
  // The reach decides about the plateau at 3 and 4: two places get past it to the 0 at 5, while
  // one place meets only the equal neighbour.
  const OnsetRule wider{2, 6, 0.1, 0.0, 4};  // peaks judged over two places each side
  const Case cases[] = {
      {"hits every 10 places on an uneven floor",
       hits(60, {{5, 1}, {15, 1}, {25, 1}, {35, 1}, {45, 1}, {55, 1}}),
       rule,
       {5, 15, 25, 35, 45, 55}},
      {"hits of unequal height: the one below the threshold over its median is left out",
       hits(40, {{4, 1}, {14, 0.3}, {24, 0.02}, {34, 0.6}}),
       rule,
       {4, 14, 34}},
      {"a lone outlier sets no scale for the others",
       hits(100, {{5, 1},
                  {15, 1},
                  {25, 1},
                  {35, 1},
                  {45, 1},
                  {55, 1},
                  {65, 1},
                  {75, 1},
                  {85, 1},
                  {95, 20}}),
       rule,
       {5, 15, 25, 35, 45, 55, 65, 75, 85, 95}},
      {"a noisy stretch's ups and downs are no onsets where they are within its scatter",
       noisy(40, 21),
       OnsetRule{1, 6, 0.1, 3.0, 4},
       {21}},
      {"a flat series", std::vector<double>(30, 0.25), rule, {}},
      {"a rising ramp", ramp(30, 0.1), rule, {}},
      {"a falling ramp", ramp(30, -0.1), rule, {}},
      {"a hit at the very start has nothing before it", hits(20, {{0, 1}, {10, 1}}), rule, {10}},
      {"a hit at the very end has nothing after it", hits(20, {{10, 1}, {19, 1}}), rule, {10}},
      {"hits closer than the gap: the higher stays",
       {0, 0, 0, 0.5, 0, 0.9, 0, 0, 0, 0, 0, 0},
       rule,
       {5}},
      {"hits closer than the gap and equal: the earlier stays",
       {0, 0, 0, 0.9, 0, 0.9, 0, 0, 0, 0, 0, 0},
       rule,
       {3}},
      {"hits the gap apart both stay", {0, 0, 0, 0.9, 0, 0, 0, 0.9, 0, 0, 0, 0}, rule, {3, 7}},
      {"a plateau counts once, at its start", {0, 0, 0, 1, 1, 0, 0, 0, 0, 0}, wider, {3}},
      {"a plateau longer than the reach is no peak", {0, 0, 0, 1, 1, 0, 0, 0, 0, 0}, rule, {}},
      {"a bump on a high plateau is measured against the median, not the floor",
       {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1.05, 1, 1, 1, 1, 1, 1, 1},
       rule,
       {}},
      {"a gap is skipped: the peak is judged on the values beyond it",
       {0, 0, 0, 1, kGap, 0, 0, 0, kGap, 1, 0, 0, 0, 0},
       wider,
       {3, 9}},
      {"a value with only gaps beside it is no peak", {0, 0, kGap, 1, kGap, kGap, 0, 0}, rule, {}},
      {"only gaps", std::vector<double>(8, kGap), rule, {}},
      {"no values", {}, rule, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pick_onsets(c.flux, c.rule), c.expected);
  }
}

}  // namespace
