// Spectral flatness of bands between boundary frequencies: the geometric
// mean of a band's bin values over their arithmetic mean.
#pragma once

#include <math.h>
#include <stdint.h>

namespace kiv::bands::flatness {

inline constexpr int32_t kMaxFrequencies = 32;

// The bin of a boundary frequency in a frame of n bins, FFT size N: the
// nearest bin, freq / (sr / N) + 0.5 truncated, limited to 0 .. n - 1 (0
// while no frame has been seen, n = 0). With the sample rate or FFT size
// not yet known every boundary is at bin 0; so is one with no value.
inline int32_t edge_bin(double freq_hz, double sample_rate_hz, int32_t fft_size, int32_t n) {
  if (!(isfinite(sample_rate_hz) && sample_rate_hz > 0.0 && fft_size > 0) || n <= 0) return 0;
  const double bin_width = sample_rate_hz / static_cast<double>(fft_size);
  const double nearest = freq_hz / bin_width + 0.5;
  const int32_t top = n - 1;
  if (!(nearest >= 1.0)) return 0;  // truncates to 0 or below, or no value
  if (nearest >= static_cast<double>(top)) return top;
  return static_cast<int32_t>(nearest);
}

// The flatness of the band of bins lo .. hi (both included), value(k)
// giving bin k. A band whose sum is 0 (lo > hi, or all values 0) gives 0.
// Kept on purpose: every value is scaled by 0.0025 before the product and
// the sum; the factor cancels in the ratio but moves where the product
// overflows or underflows (FlatnessTest.GivesTheGeometricOverTheArithmeticMeanOfEachBand,
// "a product that underflows gives 0", pins it).
template <class BinValue>
double band_flatness(int32_t lo, int32_t hi, BinValue value) {
  double product = 1.0;
  double sum = 0.0;
  if (lo <= hi) {
    for (int32_t k = lo; k <= hi; ++k) {
      const double v = value(k) * 0.0025;
      product = product * v;
      sum = sum + v;
    }
  }
  const double q = 1.0 / static_cast<double>(hi - lo + 1);
  if (sum == 0.0) return 0.0;
  return pow(product, q) / (q * sum);
}

}  // namespace kiv::bands::flatness
