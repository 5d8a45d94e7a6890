// kiv.centroid~ in Pd.
#include "pd/classes/moments.h"
#include "spectral/centroid/centroid_declaration.h"
#include "spectral/centroid/centroid_kernel.h"

// Registers the shared moment object under the centroid's name, with its order and its per-frame
// function as template arguments.
KIV_PD_SETUP(setup_kiv0x2ecentroid_tilde) {
  using namespace kiv::spectral;
  kiv::pd::signal_setup<
      moments::PdMomentObject<centroid::kClassName, centroid::kOrder, centroid::frame_value>>();
}
