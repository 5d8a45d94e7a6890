// The 25 critical bands of the Bark scale and the band sums of a frame.
#pragma once

#include <math.h>
#include <stdint.h>
#include "declaration/vector_clones.h"

namespace kiv::bands::bark {

inline constexpr int32_t kBands = 25;

// Bark value of a frequency in Hz.
inline double bark(double f) {
  return 3.5 * atan(((f / 7518.0) * f) / 7518.0) + 13.0 * atan(f / 1315.8);
}

// The band of a frequency: its Bark value truncated toward zero, or -1 when
// that is not one of the 25 bands (a Bark value of 25 or more, or no value).
inline int32_t band_of(double f) {
  const double z = bark(f);
  if (!(z > -1.0 && z < static_cast<double>(kBands))) return -1;
  return static_cast<int32_t>(z);
}

// The band of each of the n bins of a frame, bin k lying at k * (sr / n) *
// 0.5 Hz: bands[k] = band_of(that frequency).
inline void bin_bands(double sample_rate_hz, int32_t n, int32_t* bands) {
  const double step = (sample_rate_hz / static_cast<double>(n)) * 0.5;
  for (int32_t k = 0; k < n; ++k) bands[k] = band_of(static_cast<double>(k) * step);
}

// Bins are scaled a block at a time into a local array, an elementwise pass
// the compiler turns into vector code (square roots included); each run of
// bins of one band is then added to its sum, kept in a register, in bin
// order.
inline constexpr int32_t kBlock = 16;

// Adds the n bins of a frame, value(k) giving bin k, to the band sums of
// their bands (bands[k], from bin_bands), each scaled by 1/30.
// Kept on purpose: the factor 1/30 (the double nearest it) on every bin, as
// the object's description gives it (BarkTest.PutsEachBinInTheBandOfItsBarkValue
// pins it).
template <class BinValue>
KIV_VECTOR_CLONES void sum_bands(const int32_t* bands, int32_t n, BinValue value, double* sums) {
  for (int32_t b = 0; b < kBands; ++b) sums[b] = 0.0;
  double scaled[kBlock];
  for (int32_t start = 0; start < n; start += kBlock) {
    const int32_t count = n - start < kBlock ? n - start : kBlock;
    for (int32_t j = 0; j < count; ++j) scaled[j] = value(start + j) * 0.03333333333333333;
    const int32_t* block_bands = bands + start;
    for (int32_t j = 0; j < count;) {
      const int32_t band = block_bands[j];
      int32_t run_end = j + 1;
      while (run_end < count && block_bands[run_end] == band) ++run_end;
      if (band >= 0) {
        double sum = sums[band];
        for (; j < run_end; ++j) sum = scaled[j] + sum;
        sums[band] = sum;
      }
      j = run_end;
    }
  }
}

// The same without a table: each bin's band computed on the way.
template <class BinValue>
void sum_bands(double sample_rate_hz, int32_t n, BinValue value, double* sums) {
  for (int32_t b = 0; b < kBands; ++b) sums[b] = 0.0;
  const double step = (sample_rate_hz / static_cast<double>(n)) * 0.5;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t band = band_of(static_cast<double>(k) * step);
    if (band >= 0) sums[band] = value(k) * 0.03333333333333333 + sums[band];
  }
}

}  // namespace kiv::bands::bark
