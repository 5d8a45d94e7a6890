// kiv.skewness~: the spectral skewness of every frame: the asymmetry of the spectrum
// about its centroid, as the standardised third central moment.
#include "spectral/moments/moments_object.h"
#include "spectral/skewness/skewness_declaration.h"
#include "spectral/skewness/skewness_kernel.h"
#include "spectral/skewness/skewness_record.h"

namespace kiv::spectral::skewness {
namespace {

struct Skewness : moments::MomentObject<Skewness, t_skewness, kOrder, frame_value, kClassName,
                                        "(signal) skewness out"> {};

}  // namespace
}  // namespace kiv::spectral::skewness

KIV_EXPORT int main() { return kiv::frame::signal_main<kiv::spectral::skewness::Skewness>(); }
