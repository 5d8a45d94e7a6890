// Spectral peaks of a frame: a one-pole smoothing across the bins, a
// five-point local-maximum test on the smoothed values and a parabolic
// refinement of each peak on the raw values around the raw maximum next to
// it.
#pragma once

#include <math.h>
#include <stdint.h>

namespace kiv::bands::freqpeak {

struct ScanParams {
  double threshold;   // a smoothed bin must exceed this to be a peak
  int32_t max_peaks;  // the scan stops accepting at this count
};

// Scans the n bins of a frame in rising order, value(j) giving bin j's
// value, and stores each accepted peak's fractional bin position and
// interpolated height at the next free index of positions and heights.
// Kept on purpose: the scan stops at max_peaks accepted peaks, so the peaks
// reported are the lowest ones, not the strongest, as the object's
// description has it (FreqpeakTest.ReportsTheLowestPeaksUpToPeaks pins it).
// Returns the number accepted. positions must hold n values; the scan writes
// position slots only below the accepted count + 1, which stays below n.
template <class BinValue>
int32_t scan(int32_t n, BinValue value, ScanParams params, double* positions, double* heights) {
  int32_t count = 0;
  // The last four smoothed values s(j-4) .. s(j-1) and raw values
  // v(j-4) .. v(j-1); the smoothing restarts from 0 every frame.
  double s4 = 0.0, s3 = 0.0, s2 = 0.0, s1 = 0.0;
  double v4 = 0.0, v3 = 0.0, v2 = 0.0, v1 = 0.0;
  // The smoothing is the frame's one dependent chain. A bin above the
  // threshold is tested against its four neighbours without a branch of
  // each; once the last peak is accepted nothing further can change, and
  // the scan ends.
  for (int32_t j = 0; j < n; ++j) {
    const double v = value(j);
    const double s = 0.5 * s1 + 0.5 * v;
    // The candidate is bin k = j - 2, with two smoothed neighbours each side.
    const double sk = s2;
    if (j >= 9 && sk > params.threshold && ((sk > s4) & (sk > s3) & (sk > s1) & (sk > s))) {
      if (count >= params.max_peaks) break;
      // On the raw maximum: the smoothing lags it, and a flank's parabola lands far off.
      // The window v(j-4) .. v(j) covers c - 1 .. c + 1 for each choice.
      int32_t c = j - 2;
      double alpha = v3;
      double beta = v2;
      double gamma = v1;
      if (v1 > v2) {
        c = j - 1;
        alpha = v2;
        beta = v1;
        gamma = v;
      } else if (v3 > v2) {
        c = j - 3;
        alpha = v4;
        beta = v3;
        gamma = v2;
      }
      const double p = 0.5 * (alpha - gamma) / (alpha - 2.0 * beta + gamma);
      const double x = static_cast<double>(c) + p;
      positions[count] = x;
      // A refinement that leaves the frame drops the peak; its slot is
      // reused by the next one.
      if (!(x < 0.0 || x >= static_cast<double>(n))) {
        heights[count] = beta - 0.25 * (alpha - gamma) * p;
        ++count;
      }
    }
    s4 = s3;
    s3 = s2;
    s2 = s1;
    s1 = s;
    v4 = v3;
    v3 = v2;
    v2 = v1;
    v1 = v;
  }
  return count;
}

// The frequency of one bin step, (sr / n) * 0.5, and the amplitude scale
// 1 / n of a frame of n bins.
struct Factors {
  double hz_per_bin;
  double amplitude_scale;
};

inline Factors factors(double sample_rate_hz, int32_t n) {
  const double nd = static_cast<double>(n);
  return {(sample_rate_hz / nd) * 0.5, 1.0 / nd};
}

// The reported amplitude sqrt(height) * scale, limited to [0, 1]: a value
// not above 0 (not-a-number included) gives 0, one not below 1 gives 1.
// Kept on purpose: the square root is taken with amplitude input too, so an
// isolated amplitude a is reported as sqrt(a) / n, not a / n
// (FreqpeakTest.FindsAndRefinesThePeaksOfAFrame pins it).
inline double amplitude(double height, double scale) {
  const double a = sqrt(height) * scale;
  if (!(a > 0.0)) return 0.0;
  if (!(a < 1.0)) return 1.0;
  return a;
}

// A frame's list in the store of `slots` pairs: the count peaks found, as
// their frequency (Hz) and amplitude, then the amplitude 0 in the slots
// past them that the frame before filled (filled_before). Kept on purpose:
// an unused slot keeps the frequency an earlier frame left, its amplitude
// is 0, as the object's description has it
// (FreqpeakTest.AutolengthSendsOnlyTheFoundPairs pins it); past the slots
// the frame before filled, the amplitudes are 0 already. set(k, v) writes
// value k of the store.
template <class Set>
void store_peaks(int32_t count, int32_t filled_before, const Factors& f, const double* positions,
                 const double* heights, Set&& set) {
  for (int32_t i = 0; i < count; ++i) {
    set(2 * i, f.hz_per_bin * positions[i]);
    set(2 * i + 1, amplitude(heights[i], f.amplitude_scale));
  }
  for (int32_t i = count; i < filled_before; ++i) set(2 * i + 1, 0.0);
}

// How many values of a store of `slots` pairs a frame sends: with
// "autolength", the pairs of the peaks found (when any was), else all.
inline int32_t list_length(bool autolength, int32_t found, int32_t slots) {
  const int32_t stored = 2 * slots;
  return autolength && found != 0 && 2 * found < stored ? 2 * found : stored;
}

// The peaks setter's limits.
inline int32_t clamp_peaks(int64_t v) {
  if (v <= 4) return 4;
  if (v > 256) return 256;
  return static_cast<int32_t>(v);
}

}  // namespace kiv::bands::freqpeak
