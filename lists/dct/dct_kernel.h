// Type-II discrete cosine transform with the factor sqrt(2/N) on every
// coefficient (coefficient 0 included), computed directly in N² steps, and
// the band-energy correction of coefficient 0.
#pragma once

#include <math.h>
#include <stdint.h>

namespace kiv::lists::dct {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kEnergyFloor = 1e-6;  // -ln of it is added to every value by "fbe"

// Coefficient i of the n values x: sqrt(2 ÷ n) × Σ_j x_j × cos(((j + 0.5) × π/n) × i),
// summed in increasing j.
inline double coefficient(const double* x, int32_t n, int32_t i) {
  const double scale = sqrt(2.0 / n);
  const double step = kPi / n;
  double sum = 0.0;
  for (int32_t j = 0; j < n; ++j) sum += x[j] * cos(((j + 0.5) * step) * i);
  return scale * sum;
}

// The cosines of the n sums: table[i × n + j] = cos(((j + 0.5) × π/n) × i),
// the same values the sums above take.
inline void cosine_table(int32_t n, double* table) {
  const double step = kPi / n;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j)
      table[static_cast<int64_t>(i) * n + j] = cos(((j + 0.5) * step) * i);
}

// Coefficient i from its row of the cosine table: cosines[j] for j < n.
inline double coefficient(const double* x, int32_t n, const double* cosines) {
  const double scale = sqrt(2.0 / n);
  double sum = 0.0;
  for (int32_t j = 0; j < n; ++j) sum += x[j] * cosines[j];
  return scale * sum;
}

// Coefficient 0 as if −ln(10⁻⁶) had been added to each of the n values: the
// transform of n equal values v is sqrt(2n) × v in coefficient 0 and 0
// elsewhere.
inline double with_band_energy(double x0, int32_t n) {
  return x0 + (-(sqrt(static_cast<double>(2 * static_cast<int64_t>(n))) * log(kEnergyFloor)));
}

}  // namespace kiv::lists::dct
