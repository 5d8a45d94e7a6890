#include "ampstats_kernel.h"

#include <math.h>

namespace kiv::ampstats {
namespace {

// Folds value k into the running figures; the comparisons are written so
// that a not-a-number value never replaces the minimum or the maximum but
// still reaches the sum.
inline void fold(FrameStats& s, double v) {
  if (s.minimum > v) s.minimum = v;
  if (v > s.maximum) s.maximum = v;
  s.sum = s.sum + v;
}

inline double magnitude_of(double re, double im) { return sqrt(re * re + im * im); }

}  // namespace

FrameStats amplitude_stats(const double* v, int32_t n) {
  FrameStats s{v[0], 0.0, v[0], v[0]};
  for (int32_t k = 1; k < n; ++k) fold(s, v[k]);
  s.mean = s.sum / static_cast<double>(n);
  return s;
}

FrameStats magnitude_stats(const double* re, const double* im, int32_t n) {
  const double first = magnitude_of(re[0], im[0]);
  FrameStats s{first, 0.0, first, first};
  for (int32_t k = 1; k < n; ++k) fold(s, magnitude_of(re[k], im[k]));
  s.mean = s.sum / static_cast<double>(n);
  return s;
}

}  // namespace kiv::ampstats
