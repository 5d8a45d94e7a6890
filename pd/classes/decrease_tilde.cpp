// kiv.decrease~ in Pd.
#include "pd/pd_class.h"
#include "spectral/decrease/decrease_declaration.h"
#include "spectral/decrease/decrease_kernel.h"

namespace kiv::spectral::decrease {
namespace {

// Reduces each spectral frame to one value on a single signal outlet, measured with a reference
// bin that can be set as an attribute. Both set_binmin and prepare pass that bin through
// binmin_after with the current FFT size. prepare must run before frame, because it gives the
// scratch buffer its size.
struct Decrease {
  static constexpr const char* kClassName = decrease::kClassName;
  static constexpr bool kBoxArguments = true;
  static constexpr int kSignalOutlets = 1;
  struct State {
    int32_t binmin;
    std::vector<double> scratch;
  };
  static void set_binmin(State& s, const pd::Context& c, std::span<const double> v) {
    s.binmin = binmin_after(pd::saturate<int64_t>(v[0]), c.fft_size);
  }
  static constexpr std::array kAttributes{pd::bind<State>(kBinminAttribute, set_binmin)};

  // The reference bin clamped again against the FFT size just read.
  static void prepare(State& s, const pd::Context& c) {
    s.scratch.assign(static_cast<size_t>(c.fft_size), 0.0);
    s.binmin = binmin_after(s.binmin, c.fft_size);
  }
  static void frame(State& s, const pd::Context&, const double* re, const double* im, int32_t n,
                    const auto& out) {
    // A null im means that re holds amplitudes, so the amplitude kernel is used.
    out.value(0, im ? decrease_power(re, im, s.scratch.data(), n, s.binmin)
                    : decrease_amplitude(re, s.scratch.data(), n, s.binmin));
  }
};

}  // namespace
}  // namespace kiv::spectral::decrease

KIV_PD_SETUP(setup_kiv0x2edecrease_tilde) {
  kiv::pd::signal_setup<kiv::spectral::decrease::Decrease>();
}
