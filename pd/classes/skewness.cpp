// kiv.skewness~ in Pd.
#include "pd/classes/moments.h"
#include "spectral/skewness/skewness_declaration.h"
#include "spectral/skewness/skewness_kernel.h"

// Registers the shared moment object under this class's name, with the order and frame-value
// function passed as template arguments.
KIV_PD_SETUP(setup_kiv0x2eskewness_tilde) {
  using namespace kiv::spectral;
  kiv::pd::signal_setup<
      moments::PdMomentObject<skewness::kClassName, skewness::kOrder, skewness::frame_value>>();
}
