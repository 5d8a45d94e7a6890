// Spectral moments of a frame of n bins, shared by centroid, spread,
// skewness and kurtosis. Two passes: the first gives every bin its weight, drops the bins
// at or below the noise threshold, keeps the gated weights in a scratch array
// and sums the total weight and the first moment; the second takes the
// central moment sums about the centroid from the kept weights. Bin index i
// is the only abscissa; sums run in bin order.
#pragma once

#include <stdint.h>

#include "declaration/vector_clones.h"

namespace kiv::spectral::moments {

// The highest moment an object needs: the first alone (the centroid, no
// second pass), or the second and the third or the fourth besides it.
enum class Order { kFirst = 1, kSecond = 2, kThird = 3, kFourth = 4 };

// Weighted moment sums of one frame, in bins.
struct Moments {
  double total_weight = 0.0;   // W: sum of the gated weights
  double centroid_bins = 0.0;  // mu = S1 / W; 0 when W is 0
  double m2 = 0.0;             // sum of d^2 w about the centroid
  double m3 = 0.0;             // sum of d^3 w (Order::kThird only)
  double m4 = 0.0;             // sum of d^4 w (Order::kFourth only)
};

// The noise gate: a weight passes only if it is strictly above the
// threshold. Not-a-number fails the comparison and counts as 0.
inline double gate(double weight, double threshold) { return weight > threshold ? weight : 0.0; }

struct FirstPass {
  double total_weight = 0.0;  // W
  double first_moment = 0.0;  // S1 = sum of i w
};

// The sums of the first pass over the gated weights w[0..n), in bin order.
// The bin index is counted in a double: exact, as its conversion would be.
inline FirstPass first_moments(const double* w, int32_t n) {
  double total_weight = 0.0, first_moment = 0.0;
  double index = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    total_weight += w[i];
    first_moment += index * w[i];
    index += 1.0;
  }
  return {total_weight, first_moment};
}

// First pass over amplitudes taken as delivered (no square, no root).
// Writes the gated weights into scratch[0..n): an elementwise pass the
// compiler turns into vector code; the sums follow.
inline FirstPass gate_amplitudes(const double* amplitudes, int32_t n, double threshold,
                                 double* __restrict scratch) {
  for (int32_t i = 0; i < n; ++i) scratch[i] = gate(amplitudes[i], threshold);
  return first_moments(scratch, n);
}

// First pass over real and imaginary parts: the weight of a bin is its power
// re^2 + im^2, no square root.
inline FirstPass gate_powers(const double* re, const double* im, int32_t n, double threshold,
                             double* __restrict scratch) {
  for (int32_t i = 0; i < n; ++i) scratch[i] = gate(re[i] * re[i] + im[i] * im[i], threshold);
  return first_moments(scratch, n);
}

inline constexpr int32_t kBlock = 32;

// Second pass: the centroid and the central moment sums about it, from the
// gated weights of the first pass. With no weight left (W = 0) only W is
// meaningful and the sums stay 0.
template <Order O>
KIV_VECTOR_CLONES Moments central_moments(const double* weights, int32_t n, FirstPass first) {
  Moments m;
  m.total_weight = first.total_weight;
  if (first.total_weight == 0.0) return m;
  const double mu = first.first_moment / first.total_weight;
  m.centroid_bins = mu;
  if constexpr (O == Order::kFirst) return m;
  // The terms d^2 w and d^3 w or d^4 w are formed a block at a time, an
  // elementwise pass the compiler turns into vector code; the sums then take
  // each block in bin order.
  double second[kBlock], higher[kBlock];
  double m2 = 0.0, mh = 0.0;
  for (int32_t start = 0; start < n; start += kBlock) {
    const int32_t count = n - start < kBlock ? n - start : kBlock;
    const double* w = weights + start;
    for (int32_t j = 0; j < count; ++j) {
      const double d = static_cast<double>(start + j) - mu;
      const double d2 = d * d;
      second[j] = d2 * w[j];
      if constexpr (O == Order::kThird) higher[j] = (d2 * d) * w[j];
      if constexpr (O == Order::kFourth) higher[j] = ((d2 * d) * d) * w[j];
    }
    for (int32_t j = 0; j < count; ++j) {
      m2 += second[j];
      if constexpr (O != Order::kSecond) mh += higher[j];
    }
  }
  m.m2 = m2;
  if constexpr (O == Order::kThird) m.m3 = mh;
  if constexpr (O == Order::kFourth) m.m4 = mh;
  return m;
}

// What skewness and kurtosis standardise with: the bin width and the
// variance in squared frequency units, (M2 / W) × width². W is not 0.
struct Scale {
  double bin_width_hz;
  double variance_hz2;
};

// Kept on purpose: the bin width is sr / n, twice spread's; it cancels in
// skewness and kurtosis (MomentsTest.FrameValues, "another sample rate",
// pins it).
inline Scale standard_scale(const Moments& m, int32_t n, double sample_rate_hz) {
  const double bin_width_hz = sample_rate_hz / static_cast<double>(n);
  return {bin_width_hz, (m.m2 / m.total_weight) * (bin_width_hz * bin_width_hz)};
}

// Both passes over a frame of amplitudes.
template <Order O>
Moments amplitude_moments(const double* amplitudes, int32_t n, double threshold, double* scratch) {
  return central_moments<O>(scratch, n, gate_amplitudes(amplitudes, n, threshold, scratch));
}

// Both passes over a frame of real and imaginary parts (power weights).
template <Order O>
Moments power_moments(const double* re, const double* im, int32_t n, double threshold,
                      double* scratch) {
  return central_moments<O>(scratch, n, gate_powers(re, im, n, threshold, scratch));
}

}  // namespace kiv::spectral::moments
