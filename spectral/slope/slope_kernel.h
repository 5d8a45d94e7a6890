// Spectral slope: the least-squares slope of the bin values against the bin
// frequencies, the frequencies centred on a quarter of the sample rate.
#pragma once

#include <stdint.h>

namespace kiv::spectral::slope {

// The bin values of a frame: the values themselves, or their base-10
// logarithms. Each writes y[0..n-1].
void linear_values(const double* amplitude, double* y, int32_t n);
void log_values(const double* amplitude, double* y, int32_t n);
// Powers re² + im² (no square root), or their base-10 logarithms.
void power_values(const double* re, const double* im, double* y, int32_t n);
void log_power_values(const double* re, const double* im, double* y, int32_t n);

struct FitParams {
  double sample_rate_hz;
};

// Slope of y[0..n-1] against x_i = i × b − sr/4, with bin width
// b = sr / (2n): Σ (y_i − ȳ) x_i / Σ x_i², the squares taken about the fixed
// centre sr/4 rather than about the abscissae's own mean. n >= 1. In value
// units per Hz.
double fit(const double* y, int32_t n, FitParams params);

}  // namespace kiv::spectral::slope
