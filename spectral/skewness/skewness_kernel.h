// Spectral skewness: the third central moment over the cube of the standard
// deviation; dimensionless.
#pragma once

#include <math.h>
#include <stdint.h>

#include "spectral/moments/moments_kernel.h"

namespace kiv::spectral::skewness {

inline constexpr moments::Order kOrder = moments::Order::kThird;

// The bin width sr / n (moments::standard_scale) is applied to both moments
// and cancels for a positive sample rate. A vanishing deviation is not
// guarded: all weight in one bin at the centroid gives 0 / 0. No weight left
// after the gate gives 0.
inline double frame_value(const moments::Moments& m, int32_t n, double sample_rate_hz) {
  if (m.total_weight == 0.0) return 0.0;
  const auto [bin_width_hz, variance_hz2] = moments::standard_scale(m, n, sample_rate_hz);
  const double deviation_hz = sqrt(variance_hz2);
  return ((m.m3 / m.total_weight) / ((deviation_hz * deviation_hz) * deviation_hz)) *
         ((bin_width_hz * bin_width_hz) * bin_width_hz);
}

}  // namespace kiv::spectral::skewness
