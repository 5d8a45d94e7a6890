// Spectral rolloff: the frequency of the first bin at which the running sum
// of the frame, from bin 0 upward, exceeds a fraction of its total.
#pragma once

#include <stdint.h>

namespace kiv::spectral::rolloff {

// Kept on purpose: the found bin is divided by the overlap (so the reported
// frequency moves in steps of overlap bins), and the real/imaginary
// routine's bin step is twice the amplitude routine's, as the object's
// description has it (RolloffTest.MovesInStepsOfTheOverlap and, "powers
// step twice as far", RolloffTest.FindsTheRolloffFrequency pin them).
struct Params {
  double sample_rate_hz;
  double rolloff_fraction;  // 0..1 of the frame's total
  int32_t overlap;          // FFT size ÷ hop size; the found bin is divided by it
};

// Amplitude input: bins are summed as delivered, bin step sr / n.
// frame_copy receives the n summed values. Returns the rolloff frequency, or
// 0.0 when no bin takes the running sum above the limit (an all-zero frame,
// a fraction of 1, a not-a-number value) or the overlap is 0.
double rolloff_amplitude(const double* amplitude, double* frame_copy, int32_t n, Params params);

// Real/imaginary input: the powers re² + im² are summed, bin step
// (sr / n) × 2.
double rolloff_power(const double* re, const double* im, double* frame_copy, int32_t n,
                     Params params);

}  // namespace kiv::spectral::rolloff
