// A frame's bins as an analysis reads them, bin k's quantity being (k):
// the amplitudes of the left inlet as delivered, or from the real and
// imaginary parts, their power (no square root) or their magnitude. The
// band and peak kernels take any of them; each host's adapter hands over
// the one its input mode gives. This header includes no host's
// declarations.
#pragma once

#include <math.h>
#include <stdint.h>

namespace kiv::declaration {

// Power of a bin (no square root) and its magnitude.
inline double power(double re, double im) { return re * re + im * im; }
inline double magnitude(double re, double im) { return sqrt(re * re + im * im); }

struct AmplitudeBins {
  static constexpr bool kAmplitudes = true;
  const double* in;
  double operator()(int32_t k) const { return in[k]; }
};
struct PowerBins {
  static constexpr bool kAmplitudes = false;
  const double* re;
  const double* im;
  double operator()(int32_t k) const { return power(re[k], im[k]); }
};
struct MagnitudeBins {
  static constexpr bool kAmplitudes = false;
  const double* re;
  const double* im;
  double operator()(int32_t k) const { return magnitude(re[k], im[k]); }
};

}  // namespace kiv::declaration
