// Minimum, mean, maximum and sum of the values of a frame.
#pragma once

#include <stdint.h>

namespace kiv::spectral::ampstats {

struct FrameStats {
  double minimum;
  double mean;
  double maximum;
  double sum;
};

// Statistics of the n values v[0..n-1] as delivered (negative values
// included); n >= 1. The first value seeds all three running figures, the
// others are taken in order.
FrameStats amplitude_stats(const double* v, int32_t n);

// The same over the magnitudes sqrt(re² + im²) of n bins; n >= 1.
FrameStats magnitude_stats(const double* re, const double* im, int32_t n);

}  // namespace kiv::spectral::ampstats
