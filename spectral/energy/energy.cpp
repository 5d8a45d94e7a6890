// kiv.energy~: the power of every bin of a spectral frame given as real and
// imaginary parts.
#include "frame/signal_object.h"
#include "spectral/energy/energy_declaration.h"
#include "spectral/energy/energy_kernel.h"
#include "spectral/energy/energy_record.h"

namespace kiv::spectral::energy {
namespace {

KIV_VECTOR_CLONES void energy_perform64(t_energy*, t_object*, double** ins, t_clong, double** outs,
                                        t_clong, t_clong n, t_clong, void*) {
  power_spectrum(ins[0], ins[1], outs[0], static_cast<t_int32>(n));
}

// Per-bin output. The record keeps no input mode: the inlets always read
// as real and imaginary parts.
struct Energy : frame::SignalObject<Energy, t_energy> {
  static constexpr const char* kClassName = energy::kClassName;
  static constexpr frame::Wording kWording = frame::Wording::kCapitalised;
  static constexpr bool kBoxArguments = false;
  static constexpr const char* kOutletText = "(signal) Energy Out";
  static constexpr bool kOutletTextForEvery = true;
  // There is no amplitude routine: amplitudes alone give zeros.
  static t_perfroutine64 routine(t_energy*, t_int32 mode) {
    return mode == frame::kRealImag ? frame::as_perform(energy_perform64) : nullptr;
  }
};

}  // namespace
}  // namespace kiv::spectral::energy

KIV_EXPORT int main() { return kiv::frame::signal_main<kiv::spectral::energy::Energy>(); }
