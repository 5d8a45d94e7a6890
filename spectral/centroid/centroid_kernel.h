// Spectral centroid: the weighted mean of the bin frequencies, in frequency
// units (Hz when the sample rate is in Hz).
#pragma once

#include <stdint.h>

#include "spectral/moments/moments_kernel.h"

namespace kiv::spectral::centroid {

inline constexpr moments::Order kOrder = moments::Order::kFirst;

// n bins cover 0 up to half the sample rate: the bin width is sr / (2 n),
// spread's, so that bin k stands for k sr / N. The centroid in bins, S1 / W,
// is scaled by that width. No weight left after the gate gives 0.
inline double frame_value(const moments::Moments& m, int32_t n, double sample_rate_hz) {
  if (m.total_weight == 0.0) return 0.0;
  const double bin_width_hz = sample_rate_hz / (2.0 * static_cast<double>(n));
  return m.centroid_bins * bin_width_hz;
}

}  // namespace kiv::spectral::centroid
