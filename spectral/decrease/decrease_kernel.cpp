#include "spectral/decrease/decrease_kernel.h"
#include "declaration/vector_clones.h"

namespace kiv::spectral::decrease {
namespace {

// The drops are divided a block at a time into a local array, an
// elementwise pass the compiler turns into vector divisions; the two sums
// then take the block in bin order.
constexpr int32_t kBlock = 32;

template <class Weight>
KIV_VECTOR_CLONES double decrease(Weight weight, double* __restrict scratch, int32_t n, int32_t b) {
  if (b < 0 || b >= n - 1) return 0.0;
  for (int32_t k = b; k < n; ++k) scratch[k] = weight(k);
  const double reference = scratch[b];
  double total = 0.0;
  double drops = 0.0;
  double drop[kBlock];
  for (int32_t start = b + 1; start < n; start += kBlock) {
    const int32_t count = n - start < kBlock ? n - start : kBlock;
    const double* w = scratch + start;
    for (int32_t i = 0; i < count; ++i)
      drop[i] = (w[i] - reference) / static_cast<double>(start + i - b);
    for (int32_t i = 0; i < count; ++i) {
      total += w[i];
      drops += drop[i];
    }
  }
  // A not-a-number total counts as non-zero and passes through.
  if (total != 0.0) return drops / total;
  return 0.0;
}

}  // namespace

double decrease_amplitude(const double* amplitude, double* scratch, int32_t n,
                          int32_t reference_bin) {
  return decrease([amplitude](int32_t k) { return amplitude[k]; }, scratch, n, reference_bin);
}

double decrease_power(const double* re, const double* im, double* scratch, int32_t n,
                      int32_t reference_bin) {
  return decrease([re, im](int32_t k) { return re[k] * re[k] + im[k] * im[k]; }, scratch, n,
                  reference_bin);
}

int32_t highest_reference_bin(int32_t fft_size) {
  const int32_t highest = fft_size / 4 - 1;
  return highest > 0 ? highest : 0;
}

}  // namespace kiv::spectral::decrease
