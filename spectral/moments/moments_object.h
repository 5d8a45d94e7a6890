// Host glue shared by the moment objects (centroid, spread, skewness,
// kurtosis): the scratch array of gated weights, the "threshold" attribute
// and the frame values of their amplitude and real/imaginary routines. An
// object gives its record (with the fields threshold and scratch), the highest
// moment it needs, the function that turns the moments of a frame into its
// value, its class name and its outlet text.
#pragma once

#include <stddef.h>

#include <algorithm>
#include <array>

#include "frame/signal_object.h"
#include "spectral/moments/moments_declaration.h"
#include "spectral/moments/moments_kernel.h"

namespace kiv::spectral::moments {

template <class T>
inline constexpr auto kThreshold = frame::attribute<T>(kThresholdAttribute,
                                                       KIV_FIELD(T, threshold));

// A text given as a template argument.
template <size_t N>
struct Text {
  char chars[N];
  constexpr Text(const char (&text)[N]) { std::copy_n(text, N, chars); }
};

// G is the plug-in's own struct, declared in an unnamed namespace: with it
// every routine of the object is internal to the plug-in, which lets the
// compiler inline the two passes into the perform routines as it sees fit
// (an alias of this template instead measured 2 to 7 % slower per frame).
template <class G, class Record, Order O,
          double (*FrameValue)(const Moments& m, int32_t n, double sample_rate_hz), Text ClassName,
          Text OutletText>
struct MomentObject : frame::SignalObject<G, Record> {
  static constexpr const char* kClassName = ClassName.chars;
  static constexpr const char* kOutletText = OutletText.chars;
  static constexpr std::array kFrameBuffers{frame::FrameBuffer<Record>{&Record::scratch}};
  using Attributes = frame::Attributes<kThreshold<Record>>;

  // Amplitude-weighted moments of the left inlet's frame; the threshold is
  // read once per frame.
  static double amplitude_value(Record* x, const double* amplitudes, int32_t n) {
    const double threshold = frame::load_shared(x->threshold);
    return FrameValue(amplitude_moments<O>(amplitudes, n, threshold, x->scratch), n, x->sr);
  }

  // Power-weighted moments of the real and imaginary parts.
  static double power_value(Record* x, const double* re, const double* im, int32_t n) {
    const double threshold = frame::load_shared(x->threshold);
    return FrameValue(power_moments<O>(re, im, n, threshold, x->scratch), n, x->sr);
  }
};

}  // namespace kiv::spectral::moments
