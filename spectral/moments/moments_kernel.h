// Spectral moments of a frame of n bins, shared by spread, skewness and
// kurtosis. Two passes: the first gives every bin its weight, drops the bins
// at or below the noise threshold, keeps the gated weights in a scratch array
// and sums the total weight and the first moment; the second takes the
// central moment sums about the centroid from the kept weights. Bin index i
// is the only abscissa; sums run in bin order.
#pragma once

#include <stdint.h>

namespace kiv::moments {

// The highest central moment an object needs besides the second.
enum class Order { kSecond = 2, kThird = 3, kFourth = 4 };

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

// First pass over amplitudes taken as delivered (no square, no root).
// Writes the gated weights into scratch[0..n).
inline FirstPass gate_amplitudes(const double* amplitudes, int32_t n, double threshold,
                                 double* scratch) {
  FirstPass p;
  for (int32_t i = 0; i < n; ++i) {
    const double w = gate(amplitudes[i], threshold);
    scratch[i] = w;
    p.total_weight += w;
    p.first_moment += static_cast<double>(i) * w;
  }
  return p;
}

// First pass over real and imaginary parts: the weight of a bin is its power
// re^2 + im^2, no square root.
inline FirstPass gate_powers(const double* re, const double* im, int32_t n, double threshold,
                             double* scratch) {
  FirstPass p;
  for (int32_t i = 0; i < n; ++i) {
    const double w = gate(re[i] * re[i] + im[i] * im[i], threshold);
    scratch[i] = w;
    p.total_weight += w;
    p.first_moment += static_cast<double>(i) * w;
  }
  return p;
}

// Second pass: the centroid and the central moment sums about it, from the
// gated weights of the first pass. With no weight left (W = 0) only W is
// meaningful and the sums stay 0.
template <Order O>
Moments central_moments(const double* weights, int32_t n, FirstPass first) {
  Moments m;
  m.total_weight = first.total_weight;
  if (first.total_weight == 0.0) return m;
  const double mu = first.first_moment / first.total_weight;
  m.centroid_bins = mu;
  for (int32_t i = 0; i < n; ++i) {
    const double w = weights[i];
    const double d = static_cast<double>(i) - mu;
    const double d2 = d * d;
    m.m2 += d2 * w;
    if constexpr (O == Order::kThird) m.m3 += (d2 * d) * w;
    if constexpr (O == Order::kFourth) m.m4 += ((d2 * d) * d) * w;
  }
  return m;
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

}  // namespace kiv::moments
