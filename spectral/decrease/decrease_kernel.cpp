#include "decrease_kernel.h"

namespace kiv::decrease {
namespace {

template <class Weight>
double decrease(Weight weight, double* scratch, int32_t n, int32_t b) {
  if (b < 0 || b >= n - 1) return 0.0;
  scratch[b] = weight(b);
  double total = 0.0;
  double drops = 0.0;
  for (int32_t k = b + 1; k < n; ++k) {
    scratch[k] = weight(k);
    total += scratch[k];
    drops += (scratch[k] - scratch[b]) / static_cast<double>(k - b);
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

}  // namespace kiv::decrease
