#include "spectral/slope/slope_kernel.h"

#include <math.h>
#include "declaration/vector_clones.h"

namespace kiv::spectral::slope {
namespace {

constexpr int32_t kBlock = 32;

}  // namespace

KIV_VECTOR_CLONES void linear_values(const double* amplitude, double* y, int32_t n) {
  for (int32_t i = 0; i < n; ++i) y[i] = amplitude[i];
}

void log_values(const double* amplitude, double* y, int32_t n) {
  for (int32_t i = 0; i < n; ++i) y[i] = log10(amplitude[i]);
}

KIV_VECTOR_CLONES void power_values(const double* re, const double* im, double* y, int32_t n) {
  for (int32_t i = 0; i < n; ++i) y[i] = re[i] * re[i] + im[i] * im[i];
}

void log_power_values(const double* re, const double* im, double* y, int32_t n) {
  // A bin of zero power gives minus infinity, and the frame not-a-number.
  for (int32_t i = 0; i < n; ++i) y[i] = log10(re[i] * re[i] + im[i] * im[i]);
}

KIV_VECTOR_CLONES double fit(const double* y, int32_t n, FitParams params) {
  const double sr = params.sample_rate_hz;
  double sum = 0.0;
  for (int32_t i = 0; i < n; ++i) sum += y[i];
  const double mean = sum / static_cast<double>(n);
  const double bin_width_hz = sr / (2.0 * static_cast<double>(n));
  const double centre_hz = sr * 0.25;
  // The terms are formed a block at a time, an elementwise pass the
  // compiler turns into vector code; the sums then take each block in bin
  // order.
  double numerator = 0.0;
  double denominator = 0.0;
  double deviation_terms[kBlock], square_terms[kBlock];
  for (int32_t start = 0; start < n; start += kBlock) {
    const int32_t count = n - start < kBlock ? n - start : kBlock;
    for (int32_t j = 0; j < count; ++j) {
      const double x = static_cast<double>(start + j) * bin_width_hz - centre_hz;
      deviation_terms[j] = (y[start + j] - mean) * x;
      square_terms[j] = x * x;
    }
    for (int32_t j = 0; j < count; ++j) {
      numerator += deviation_terms[j];
      denominator += square_terms[j];
    }
  }
  return numerator / denominator;
}

}  // namespace kiv::spectral::slope
