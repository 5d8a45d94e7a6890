// kiv.slope~ in Pd.
#include "pd/pd_class.h"
#include "spectral/slope/slope_declaration.h"
#include "spectral/slope/slope_kernel.h"

namespace kiv::spectral::slope {
namespace {

// Fits a line to each spectral frame and holds its slope over the outlet's whole block. The bins
// are first turned into y values in a scratch array, which prepare must have sized at DSP set-up,
// and the fit then reads them from there.
struct Slope {
  static constexpr const char* kClassName = slope::kClassName;
  static constexpr bool kBoxArguments = true;
  static constexpr int kSignalOutlets = 1;
  struct State {
    int64_t mode;
    std::vector<double> scratch;
  };
  static constexpr std::array kAttributes{pd::bind<State>(kModeAttribute, pd::store<&State::mode>)};

  static void prepare(State& s, const pd::Context& c) {
    s.scratch.assign(static_cast<size_t>(c.fft_size), 0.0);
  }
  // "Log" fits the base-10 logarithms of the amplitudes or powers.
  static void frame(State& s, const pd::Context& c, const double* re, const double* im, int32_t n,
                    const auto& out) {
    double* y = s.scratch.data();
    // A null im means amplitudes instead of powers, and a mode other than 0 takes logarithms;
    // whichever branch runs fills y for the fit.
    if (im)
      s.mode == 0 ? power_values(re, im, y, n) : log_power_values(re, im, y, n);
    else
      s.mode == 0 ? linear_values(re, y, n) : log_values(re, y, n);
    out.value(0, fit(y, n, {.sample_rate_hz = c.sr}));
  }
};

}  // namespace
}  // namespace kiv::spectral::slope

KIV_PD_SETUP(setup_kiv0x2eslope_tilde) { kiv::pd::signal_setup<kiv::spectral::slope::Slope>(); }
