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
// overflows or underflows (FlatnessKernel.GeometricMeanSurvivesAProductOutOfRange
// pins it). The geometric mean is the product's root wherever the product
// is a normal number and no bin is zero, so that those bands keep their
// value to the last bit. Over a wide or quiet band the product of many
// values leaves the range of a double while every value lies in it: where
// it comes out zero or subnormal with no zero bin, or infinite, the
// geometric mean is taken as exp of the mean of the logarithms instead.
template <class BinValue>
double band_flatness(int32_t lo, int32_t hi, BinValue value);

// The flatness of each band of a frame of n bins between the edge bins
// edge_bins[0 .. boundaries), set(i, flatness) for band i: the edges held
// inside the frame, whatever "freq" was set while audio was off; a frame
// without bins has only empty bands.
template <class BinValue, class Set>
void band_flatnesses(const int32_t* edge_bins, int32_t boundaries, int32_t n, BinValue value,
                     Set&& set) {
  const int32_t top = n > 1 ? n - 1 : 0;
  const auto inside = [top](int32_t k) { return k < 0 ? 0 : k > top ? top : k; };
  for (int32_t i = 0; i + 1 < boundaries; ++i)
    set(i, n > 0 ? band_flatness(inside(edge_bins[i]), inside(edge_bins[i + 1]), value) : 0.0);
}

template <class BinValue>
double band_flatness(int32_t lo, int32_t hi, BinValue value) {
  double product = 1.0;
  double sum = 0.0;
  bool zero_bin = false;
  if (lo <= hi) {
    for (int32_t k = lo; k <= hi; ++k) {
      const double v = value(k) * 0.0025;
      product = product * v;
      sum = sum + v;
      zero_bin = zero_bin || v == 0.0;
    }
  }
  const double q = 1.0 / static_cast<double>(hi - lo + 1);
  if (sum == 0.0) return 0.0;
  const int kind = fpclassify(product);
  const bool out_of_range =
      (kind == FP_ZERO || kind == FP_SUBNORMAL) ? !zero_bin : kind == FP_INFINITE;
  if (!out_of_range) return pow(product, q) / (q * sum);
  // The logarithms of the magnitudes over the arithmetic mean, so that
  // their sum stays small and exact, with the signs kept apart: a product
  // of an odd count of negative values has no real root but the first,
  // which pow says too. The ratio is taken in logarithms since the
  // geometric mean of a quiet band may itself be subnormal.
  const double mean = q * sum;
  const double log_mean = log(fabs(mean));
  double log_sum = 0.0;
  double sign = 1.0;
  for (int32_t k = lo; k <= hi; ++k) {
    const double v = value(k) * 0.0025;
    log_sum = log_sum + (log(fabs(v)) - log_mean);
    if (v < 0.0) sign = -sign;
  }
  const double ratio = exp(log_sum / static_cast<double>(hi - lo + 1));
  return pow(sign, q) * (mean < 0.0 ? -ratio : ratio);
}

}  // namespace kiv::bands::flatness
