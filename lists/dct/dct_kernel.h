// Type-II discrete cosine transform with the factor sqrt(2/N) on every
// coefficient, computed directly in N² steps, and the band-energy
// correction of coefficient 0.
// Kept on purpose: coefficient 0 takes sqrt(2/N) too, sqrt(2) times its
// orthonormal value, as the object's description has it (DctTest.TransformsTheList,
// the list 1 giving sqrt(2), pins it).
#pragma once

#include <math.h>
#include <stdint.h>
#include "declaration/vector_clones.h"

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

// The cosines of the n sums, one row per value: table[j × n + i] =
// cos(((j + 0.5) × π/n) × i), the same values the sums above take.
inline void cosine_table(int32_t n, double* table) {
  const double step = kPi / n;
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i < n; ++i)
      table[static_cast<int64_t>(j) * n + i] = cos(((j + 0.5) * step) * i);
}

// Every coefficient of the n values x from the cosine table, into out. Each
// coefficient's sum runs in increasing j from 0.0 as above; several
// coefficients are summed side by side, so that the sums do not wait on one
// another (their values are those of one sum at a time).
KIV_VECTOR_CLONES inline void coefficients(const double* x, int32_t n, const double* table,
                                           double* out) {
  constexpr int32_t kBlock = 8;
  const double scale = sqrt(2.0 / n);
  int32_t i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    double sums[kBlock] = {};
    const double* row = table + i;
    for (int32_t j = 0; j < n; ++j, row += n) {
      const double xj = x[j];
#pragma GCC unroll 8
      for (int32_t k = 0; k < kBlock; ++k) sums[k] += xj * row[k];
    }
    for (int32_t k = 0; k < kBlock; ++k) out[i + k] = scale * sums[k];
  }
  for (; i < n; ++i) {
    double sum = 0.0;
    const double* row = table + i;
    for (int32_t j = 0; j < n; ++j, row += n) sum += x[j] * *row;
    out[i] = scale * sum;
  }
}

// Coefficient 0 as if −ln(10⁻⁶) had been added to each of the n values: the
// transform of n equal values v is sqrt(2n) × v in coefficient 0 and 0
// elsewhere.
inline double with_band_energy(double x0, int32_t n) {
  return x0 + (-(sqrt(static_cast<double>(2 * static_cast<int64_t>(n))) * log(kEnergyFloor)));
}

}  // namespace kiv::lists::dct
