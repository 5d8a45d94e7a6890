#include "spectral/ampstats/ampstats_kernel.h"

#include <math.h>
#include "declaration/vector_clones.h"

namespace kiv::spectral::ampstats {
namespace {

// Magnitudes are taken a block at a time into a local array: an elementwise
// pass the compiler turns into vector square roots, followed by the fold in
// bin order. Short blocks let the square roots of one block overlap the
// fold of the one before.
constexpr int32_t kBlock = 16;

// Folds value k into the running figures; the comparisons are written so
// that a not-a-number value never replaces the minimum or the maximum but
// still reaches the sum.
// The figures are kept in locals, so that they stay in registers.
inline void fold(const double* v, int32_t count, FrameStats& stats) {
  double minimum = stats.minimum, maximum = stats.maximum, sum = stats.sum;
  for (int32_t k = 0; k < count; ++k) {
    if (minimum > v[k]) minimum = v[k];
    if (v[k] > maximum) maximum = v[k];
    sum = sum + v[k];
  }
  stats.minimum = minimum;
  stats.maximum = maximum;
  stats.sum = sum;
}

void magnitudes(const double* __restrict re, const double* __restrict im, double* __restrict out,
                int32_t count) {
  for (int32_t k = 0; k < count; ++k) out[k] = sqrt(re[k] * re[k] + im[k] * im[k]);
}

}  // namespace

KIV_VECTOR_CLONES FrameStats amplitude_stats(const double* v, int32_t n) {
  FrameStats s{v[0], 0.0, v[0], v[0]};
  fold(v + 1, n - 1, s);
  s.mean = s.sum / static_cast<double>(n);
  return s;
}

KIV_VECTOR_CLONES FrameStats magnitude_stats(const double* re, const double* im, int32_t n) {
  double block[kBlock];
  FrameStats s{};
  for (int32_t start = 0; start < n; start += kBlock) {
    const int32_t count = n - start < kBlock ? n - start : kBlock;
    magnitudes(re + start, im + start, block, count);
    if (start == 0) {
      s = {block[0], 0.0, block[0], block[0]};
      fold(block + 1, count - 1, s);
    } else {
      fold(block, count, s);
    }
  }
  s.mean = s.sum / static_cast<double>(n);
  return s;
}

}  // namespace kiv::spectral::ampstats
