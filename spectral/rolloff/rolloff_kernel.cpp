#include "spectral/rolloff/rolloff_kernel.h"
#include "declaration/vector_clones.h"

namespace kiv::spectral::rolloff {
namespace {

// The first bin at which the running sum is strictly above the limit, or -1.
// The running sum adds the same values in the same order as the total, so at
// the last bin it equals the total exactly.
int32_t rolloff_bin(const double* values, int32_t n, double total, double fraction) {
  const double limit = total * fraction;
  double running = 0.0;
  for (int32_t k = 0; k < n; ++k) {
    running += values[k];
    if (running > limit) return k;
  }
  return -1;
}

// The frequency reported moves in steps of overlap bins.
double frequency(int32_t bin, int32_t overlap, double bin_step_hz) {
  if (bin < 0 || overlap == 0) return 0.0;
  return static_cast<double>(bin / overlap) * bin_step_hz;
}

}  // namespace

KIV_VECTOR_CLONES double rolloff_amplitude(const double* amplitude, double* frame_copy, int32_t n,
                                           Params params) {
  double total = 0.0;
  for (int32_t k = 0; k < n; ++k) {
    frame_copy[k] = amplitude[k];
    total += amplitude[k];
  }
  const int32_t bin = rolloff_bin(frame_copy, n, total, params.rolloff_fraction);
  if (bin < 0) return 0.0;
  return frequency(bin, params.overlap, params.sample_rate_hz / static_cast<double>(n));
}

KIV_VECTOR_CLONES double rolloff_power(const double* re, const double* im, double* frame_copy,
                                       int32_t n, Params params) {
  double total = 0.0;
  for (int32_t k = 0; k < n; ++k) {
    const double x = re[k] * re[k] + im[k] * im[k];
    frame_copy[k] = x;
    total += x;
  }
  const int32_t bin = rolloff_bin(frame_copy, n, total, params.rolloff_fraction);
  if (bin < 0) return 0.0;
  return frequency(bin, params.overlap, (params.sample_rate_hz / static_cast<double>(n)) * 2.0);
}

}  // namespace kiv::spectral::rolloff
