// Spectral kurtosis: the fourth central moment over the square of the
// variance; the plain standardised moment, nothing subtracted.
#pragma once

#include <stdint.h>

#include "spectral/moments/moments_kernel.h"

namespace kiv::spectral::kurtosis {

inline constexpr moments::Order kOrder = moments::Order::kFourth;

// The bin width sr / n (moments::standard_scale) is applied to both moments
// and cancels for a positive sample rate. A vanishing variance is not
// guarded: all weight in one bin at the centroid gives 0 / 0. No weight left
// after the gate gives 0.
inline double frame_value(const moments::Moments& m, int32_t n, double sample_rate_hz) {
  if (m.total_weight == 0.0) return 0.0;
  const auto [bin_width_hz, variance_hz2] = moments::standard_scale(m, n, sample_rate_hz);
  return ((m.m4 / m.total_weight) / (variance_hz2 * variance_hz2)) *
         (((bin_width_hz * bin_width_hz) * bin_width_hz) * bin_width_hz);
}

}  // namespace kiv::spectral::kurtosis
