// Per-bin power of a spectral frame: the power spectrum, bin by bin.
#pragma once

#include <stdint.h>

namespace kiv::spectral::energy {

// out[k] = im[k]² + re[k]² for k < n; neither scaled nor square-rooted.
inline void power_spectrum(const double* re, const double* im, double* out, int32_t n) {
  for (int32_t k = 0; k < n; ++k) out[k] = im[k] * im[k] + re[k] * re[k];
}

}  // namespace kiv::spectral::energy
