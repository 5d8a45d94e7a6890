// Spectral spread: the weighted variance of the bin frequencies about the
// centroid, in squared frequency units (no square root).
#pragma once

#include <stdint.h>

#include "spectral/moments/moments_kernel.h"

namespace kiv::spectral::spread {

inline constexpr moments::Order kOrder = moments::Order::kSecond;

// n bins cover 0 up to half the sample rate: the bin width is sr / (2 n).
// The variance in bins, M2 / W, is scaled by the square of that width. No
// weight left after the gate gives 0.
// Kept on purpose: skewness and kurtosis take sr / n, twice this width, as
// their descriptions have it; there it cancels (MomentsTest.FrameValues
// pins the values of all three).
inline double frame_value(const moments::Moments& m, int32_t n, double sample_rate_hz) {
  if (m.total_weight == 0.0) return 0.0;
  const double bin_width_hz = sample_rate_hz / (2.0 * static_cast<double>(n));
  return ((m.m2 / m.total_weight) * bin_width_hz) * bin_width_hz;
}

}  // namespace kiv::spectral::spread
