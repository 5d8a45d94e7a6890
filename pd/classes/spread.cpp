// kiv.spread~ in Pd.
#include "pd/classes/moments.h"
#include "spectral/spread/spread_declaration.h"
#include "spectral/spread/spread_kernel.h"

// Registers one more signal class on the shared moment object, set apart by its three template
// arguments.
KIV_PD_SETUP(setup_kiv0x2espread_tilde) {
  using namespace kiv::spectral;
  kiv::pd::signal_setup<
      moments::PdMomentObject<spread::kClassName, spread::kOrder, spread::frame_value>>();
}
