#include "spectral/flux/flux_kernel.h"

#include <math.h>

namespace kiv::spectral::flux {
namespace {

// Walks the frame in bin order: reads the past value of bin k, stores the
// current one in its place in the ring, then hands both to the mode's sums.
template <class CurrentValue, class AddBin>
void walk(CurrentValue current, double* history, int32_t n, RingStep step, AddBin add_bin) {
  const double* past = history + static_cast<int64_t>(step.read_slot) * n;
  double* stored = history + static_cast<int64_t>(step.write_slot) * n;
  for (int32_t k = 0; k < n; ++k) {
    const double p = past[k];
    const double x = current(k);
    stored[k] = x;
    add_bin(p, x);
  }
}

template <class CurrentValue>
double compare(CurrentValue current, double* history, int32_t n, RingStep step, int32_t mode) {
  if (mode == kPeeters) {
    double q = 0.0, a = 0.0, b = 0.0;
    walk(current, history, n, step, [&](double p, double x) {
      q += p * x;
      a += x * x;
      b += p * p;
    });
    // The product of the two norms; zero when either frame is silent.
    const double norms = sqrt(a) * sqrt(b);
    if (!(norms > 0.0)) return 0.0;
    const double v = 1.0 - q / norms;
    if (v >= 1.0) return 1.0;
    if (v > 0.0) return v;
    return 0.0;  // v <= 0, or not a number
  }
  double s = 0.0;
  if (mode == kPositive) {
    walk(current, history, n, step, [&](double p, double x) {
      const double d = x - p;
      const double t = (d + fabs(d)) * 0.5;
      s += t * t;
    });
  } else if (mode == kNegative) {
    walk(current, history, n, step, [&](double p, double x) {
      const double d = x - p;
      const double t = (d - fabs(d)) * 0.5;
      s += t * t;
    });
  } else {
    walk(current, history, n, step, [&](double p, double x) {
      const double d = x - p;
      s += d * d;
    });
  }
  return sqrt(s);
}

}  // namespace

RingStep advance(int32_t frame_counter, int32_t delay_frames) {
  int32_t w = frame_counter;
  if (w >= kSlots || w < 0) w = 0;
  // Taken in 0..15 whatever the delay, so that the ring is never left.
  int64_t r = (static_cast<int64_t>(w) - delay_frames) % kSlots;
  if (r < 0) r += kSlots;
  return RingStep{w, static_cast<int32_t>(r), w + 1};
}

double compare_amplitude(const double* amplitude, double* history, int32_t n, RingStep step,
                         int32_t mode) {
  return compare([amplitude](int32_t k) { return amplitude[k]; }, history, n, step, mode);
}

double compare_power(const double* re, const double* im, double* history, int32_t n, RingStep step,
                     int32_t mode) {
  return compare([re, im](int32_t k) { return re[k] * re[k] + im[k] * im[k]; }, history, n, step,
                 mode);
}

}  // namespace kiv::spectral::flux
