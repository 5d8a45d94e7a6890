#include "slope_kernel.h"

#include <math.h>

namespace kiv::slope {

void linear_values(const double* amplitude, double* y, int32_t n) {
  for (int32_t i = 0; i < n; ++i) y[i] = amplitude[i];
}

void log_values(const double* amplitude, double* y, int32_t n) {
  for (int32_t i = 0; i < n; ++i) y[i] = log10(amplitude[i]);
}

void power_values(const double* re, const double* im, double* y, int32_t n) {
  for (int32_t i = 0; i < n; ++i) y[i] = re[i] * re[i] + im[i] * im[i];
}

void log_power_values(const double* re, const double* im, double* y, int32_t n) {
  // A bin of zero power gives minus infinity, and the frame not-a-number.
  for (int32_t i = 0; i < n; ++i) y[i] = log10(re[i] * re[i] + im[i] * im[i]);
}

double fit(const double* y, int32_t n, FitParams params) {
  const double sr = params.sample_rate_hz;
  double sum = 0.0;
  for (int32_t i = 0; i < n; ++i) sum += y[i];
  const double mean = sum / static_cast<double>(n);
  const double bin_width_hz = sr / (2.0 * static_cast<double>(n));
  const double centre_hz = sr * 0.25;
  double numerator = 0.0;
  double denominator = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i) * bin_width_hz - centre_hz;
    numerator += (y[i] - mean) * x;
    denominator += x * x;
  }
  return numerator / denominator;
}

}  // namespace kiv::slope
