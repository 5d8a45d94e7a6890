// The moment objects in Pd (centroid, spread, skewness, kurtosis): the gated
// weights' scratch array, "threshold" and the frame value of the class's
// kernel.
#pragma once

#include "pd/pd_class.h"
#include "spectral/moments/moments_declaration.h"
#include "spectral/moments/moments_kernel.h"

namespace kiv::spectral::moments {

template <const char* ClassName, Order O,
          double (*FrameValue)(const Moments& m, int32_t n, double sample_rate_hz)>
struct PdMomentObject {
  static constexpr const char* kClassName = ClassName;
  static constexpr bool kBoxArguments = true;
  static constexpr int kSignalOutlets = 1;
  struct State {
    double threshold;
    std::vector<double> scratch;
  };
  static constexpr std::array kAttributes{
      pd::bind<State>(kThresholdAttribute, pd::store<&State::threshold>)};

  static void prepare(State& s, const pd::Context& c) {
    s.scratch.assign(static_cast<size_t>(c.fft_size), 0.0);
  }
  static void frame(State& s, const pd::Context& c, const double* re, const double* im, int32_t n,
                    const auto& out) {
    const Moments m = im ? power_moments<O>(re, im, n, s.threshold, s.scratch.data())
                         : amplitude_moments<O>(re, n, s.threshold, s.scratch.data());
    out.value(0, FrameValue(m, n, c.sr));
  }
};

}  // namespace kiv::spectral::moments
