// kiv.kurtosis~ in Pd.
#include "pd/classes/moments.h"
#include "spectral/kurtosis/kurtosis_declaration.h"
#include "spectral/kurtosis/kurtosis_kernel.h"

// Registers a signal class by giving the shared moment object its name, moment order and
// frame-value function.
KIV_PD_SETUP(setup_kiv0x2ekurtosis_tilde) {
  using namespace kiv::spectral;
  kiv::pd::signal_setup<
      moments::PdMomentObject<kurtosis::kClassName, kurtosis::kOrder, kurtosis::frame_value>>();
}
