// A bank of triangular filters spaced evenly on the mel scale between 0 Hz
// and half the sample rate, and the band sums of a frame through it.
#pragma once

#include <math.h>
#include <stdint.h>
#include "declaration/vector_clones.h"

namespace kiv::bands::mel {

inline constexpr int32_t kMinBands = 4;
inline constexpr int32_t kMaxBands = 256;
// Entries of every table: the largest bank's bands plus its two outer edges.
inline constexpr int32_t kTableSize = kMaxBands + 2;

// The mel scale: linear below 1000 Hz, logarithmic above.
inline double mel(double hz) { return hz < 1000.0 ? hz : 1000.0 * (log10(hz * 0.001) + 1.0); }
inline double hz(double mel) { return mel < 1000.0 ? mel : 1000.0 * pow(10.0, mel * 0.001 - 1.0); }

inline int32_t clamp_bands(int64_t v) {
  if (v <= kMinBands) return kMinBands;
  if (v > kMaxBands) return kMaxBands;
  return static_cast<int32_t>(v);
}

// The filter bank of B bands: edge e(i) for i = 0 .. B + 1, band b rising
// from bin e(b) to e(b + 1) and falling to e(b + 2), with weight w(b).
struct FilterTable {
  double* edge_freqs;  // Hz
  int32_t* edge_bins;
  double* band_values;
  double* band_norms;
};

// A filter bank can be built once the sample rate and FFT size are known.
inline bool sizes_known(double sample_rate_hz, int32_t fft_size) {
  return isfinite(sample_rate_hz) && sample_rate_hz > 0.0 && fft_size > 0;
}

// An empty bank over the first `entries` entries: every edge at bin 0 and
// 0 Hz, every band empty with weight 0 and value 0.
inline void clear(const FilterTable& t, int32_t entries) {
  for (int32_t i = 0; i < entries; ++i) {
    t.edge_freqs[i] = 0.0;
    t.edge_bins[i] = 0;
    t.band_values[i] = 0.0;
    t.band_norms[i] = 0.0;
  }
}

// Builds the bank of `bands` filters for the sample rate and FFT size, the
// top of the scale being max_mel = mel(sample rate / 2). With the sizes not
// yet known the bank is empty.
inline void build(const FilterTable& t, int32_t bands, double sample_rate_hz, int32_t fft_size,
                  double max_mel) {
  if (!sizes_known(sample_rate_hz, fft_size)) {
    clear(t, bands + 2);
    return;
  }
  const double step = max_mel / static_cast<double>(bands + 1);
  const double bins_per_hz = 1.0 / (sample_rate_hz / static_cast<double>(fft_size));
  for (int32_t i = 0; i < bands + 2; ++i) {
    const double f = hz(static_cast<double>(i) * step);
    t.edge_freqs[i] = f;
    t.edge_bins[i] = static_cast<int32_t>(bins_per_hz * f);
  }
  // Every triangle gets an area of 1 on the frequency axis.
  for (int32_t b = 0; b < bands; ++b) {
    t.band_norms[b] = 2.0 / (t.edge_freqs[b + 2] - t.edge_freqs[b]);
    t.band_values[b] = 0.0;
  }
}

// Sums the frame through the bank one band at a time, for any edges.
template <class BinValue>
void apply_band_by_band(const FilterTable& t, int32_t bands, int32_t n, BinValue value,
                        double* out) {
  for (int32_t b = 0; b < bands; ++b) {
    const int32_t lo = t.edge_bins[b];
    const int32_t mid = t.edge_bins[b + 1];
    const int32_t hi = t.edge_bins[b + 2];
    const double w = t.band_norms[b];
    const int32_t end = hi < n ? hi : n;
    double sum = 0.0;
    for (int32_t k = lo; k < end; ++k) {
      const double x = value(k);
      double weighted;
      if (k < mid)
        weighted = (static_cast<double>(k - lo) * x) / static_cast<double>(mid - lo);
      else
        weighted = (static_cast<double>(hi - k) * x) / static_cast<double>(hi - mid);
      sum += weighted * w;
    }
    out[b] = sum;
  }
}

// Bins are weighted a block at a time into local arrays, an elementwise
// pass the compiler turns into vector code; the sums then take each block in
// bin order.
inline constexpr int32_t kBlock = 64;

// Whether the edge bins of a bank of `bands` filters never fall.
inline bool edges_rise(const FilterTable& t, int32_t bands) {
  for (int32_t i = 0; i + 1 < bands + 2; ++i)
    if (t.edge_bins[i + 1] < t.edge_bins[i]) return false;
  return true;
}

// Sums the n bins of a frame, value(k) giving bin k, through the first
// `bands` filters into out: out[b] is the sum, in bin order, of
// ((k − lo) x / (mid − lo)) w(b) over the bins k of the rising side and of
// ((hi − k) x / (hi − mid)) w(b) over those of the falling side. Bins beyond
// the frame are not read.
//
// With edges that never fall, the bins between two edges e(i) and e(i + 1)
// are the rising side of band i and the falling side of band i − 1, both
// divided by the same width: each bin is read once and the two sums run side
// by side. Otherwise each band is taken on its own.
template <class BinValue>
KIV_VECTOR_CLONES void apply(const FilterTable& t, int32_t bands, int32_t n, BinValue value,
                             double* out) {
  if (!edges_rise(t, bands)) {
    apply_band_by_band(t, bands, n, value, out);
    return;
  }
  double rise[kBlock], fall[kBlock];
  double falling = 0.0;  // band i − 1, its rising side already summed
  for (int32_t i = 0; i <= bands; ++i) {
    const int32_t lo = t.edge_bins[i];
    const int32_t hi = t.edge_bins[i + 1];
    const int32_t end = hi < n ? hi : n;
    // A side without its band (before the first, after the last) is summed
    // with weight 0 and dropped.
    const double rise_weight = i < bands ? t.band_norms[i] : 0.0;
    const double fall_weight = i > 0 ? t.band_norms[i - 1] : 0.0;
    const double width = static_cast<double>(hi - lo);
    double rising = 0.0;
    for (int32_t start = lo; start < end; start += kBlock) {
      const int32_t count = end - start < kBlock ? end - start : kBlock;
      for (int32_t j = 0; j < count; ++j) {
        const int32_t k = start + j;
        const double x = value(k);
        rise[j] = ((static_cast<double>(k - lo) * x) / width) * rise_weight;
        fall[j] = ((static_cast<double>(hi - k) * x) / width) * fall_weight;
      }
      for (int32_t j = 0; j < count; ++j) {
        rising += rise[j];
        falling += fall[j];
      }
    }
    if (i > 0) out[i - 1] = falling;
    falling = rising;
  }
}

}  // namespace kiv::bands::mel
