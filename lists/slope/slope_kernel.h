// Least-squares slope of a list of values against their positions 1 … N
// (unit spacing).
#pragma once

#include <stdint.h>

namespace kiv::lists::slope {

inline constexpr double kOneSixth = 0.16666666666666666;  // the double nearest 1/6

// Feeds the values with their positions; an entry that is not a number is
// not fed but its position still counts in N.
class Sums {
 public:
  void add(int64_t position, double y) {
    sy_ += y;
    sxy_ += y * static_cast<double>(position);
  }

  // The slope over n positions, with the closed forms Σp = N(N + 1)/2 and
  // Σp² = N(N + 1)(2N + 1)/6. N(N + 1) is formed in 64 bits, so that no
  // list length overflows it. N = 0 or 1 gives 0 ÷ 0, not a number.
  double slope(int64_t n) const {
    const double nd = static_cast<double>(n);
    const double sx = static_cast<double>(n * (n + 1)) * 0.5;
    const double sxx = ((nd * kOneSixth) * (nd + 1.0)) * (2.0 * nd + 1.0);
    return (nd * sxy_ - sx * sy_) / (nd * sxx - sx * sx);
  }

 private:
  double sy_ = 0.0;
  double sxy_ = 0.0;
};

}  // namespace kiv::lists::slope
