// kiv.rolloff~ in Pd.
#include "pd/pd_class.h"
#include "spectral/rolloff/rolloff_declaration.h"
#include "spectral/rolloff/rolloff_kernel.h"

namespace kiv::spectral::rolloff {
namespace {

// Turns each spectral frame into one value held over the outlet's whole block. The kernel works
// with an array that prepare sizes at DSP set-up, so prepare must come before a frame. A null
// imaginary part selects the amplitude kernel.
struct Rolloff {
  static constexpr const char* kClassName = rolloff::kClassName;
  static constexpr bool kBoxArguments = true;
  static constexpr int kSignalOutlets = 1;
  struct State {
    double rolloff;
    std::vector<double> frame_copy;
  };
  static constexpr std::array kAttributes{
      pd::bind<State>(kRolloffAttribute, pd::store<&State::rolloff>)};

  static void prepare(State& s, const pd::Context& c) {
    s.frame_copy.assign(static_cast<size_t>(c.fft_size), 0.0);
  }
  static void frame(State& s, const pd::Context& c, const double* re, const double* im, int32_t n,
                    const auto& out) {
    // c.sr already has the overlap divided out: a block at 176400 Hz with overlap 4 gives 44100
    // here.
    const Params params{
        .sample_rate_hz = c.sr, .rolloff_fraction = s.rolloff, .overlap = c.overlap};
    out.value(0, im ? rolloff_power(re, im, s.frame_copy.data(), n, params)
                    : rolloff_amplitude(re, s.frame_copy.data(), n, params));
  }
};

}  // namespace
}  // namespace kiv::spectral::rolloff

KIV_PD_SETUP(setup_kiv0x2erolloff_tilde) {
  kiv::pd::signal_setup<kiv::spectral::rolloff::Rolloff>();
}
