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
// b = sr / (2n): Σ (y_i − ȳ) x_i / Σ x_i². n >= 1. In value units per Hz.
// Kept on purpose: the squares are taken about the fixed centre sr/4, not
// about the abscissae's own mean, as the object's description has it, so
// that a rising line of 4 bins gives 5/6 rather than 1
// (SpectralSlopeTest.FitsTheBinValues pins it).
double fit(const double* y, int32_t n, FitParams params);

}  // namespace kiv::spectral::slope
