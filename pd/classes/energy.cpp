// kiv.energy~ in Pd: the power of every bin.
#include "pd/pd_class.h"
#include "spectral/energy/energy_declaration.h"
#include "spectral/energy/energy_kernel.h"

namespace kiv::spectral::energy {
namespace {

struct Energy {
  static constexpr const char* kClassName = energy::kClassName;
  static constexpr bool kBoxArguments = false;
  static constexpr int kSignalOutlets = 1;
  struct State {
    std::vector<double> power;
  };
  static constexpr std::array<pd::Bound<State>, 0> kAttributes{};

  static void prepare(State& s, const pd::Context& c) {
    s.power.assign(static_cast<size_t>(c.fft_size), 0.0);
  }
  // There is no amplitude mode: amplitudes alone give zeros.
  static void frame(State& s, const pd::Context&, const double* re, const double* im, int32_t n,
                    const auto& out) {
    if (!im) return;
    power_spectrum(re, im, s.power.data(), n);
    out.bins(0, s.power.data(), n);
  }
};

}  // namespace
}  // namespace kiv::spectral::energy

KIV_PD_SETUP(setup_kiv0x2eenergy_tilde) { kiv::pd::signal_setup<kiv::spectral::energy::Energy>(); }
