// kiv.kurtosis~: the spectral kurtosis of every frame: how peaked the spectrum is
// about its centroid, as the standardised fourth central moment.
#include "spectral/kurtosis/kurtosis_declaration.h"
#include "spectral/kurtosis/kurtosis_kernel.h"
#include "spectral/kurtosis/kurtosis_record.h"
#include "spectral/moments/moments_object.h"

namespace kiv::spectral::kurtosis {
namespace {

struct Kurtosis : moments::MomentObject<Kurtosis, t_kurtosis, kOrder, frame_value, kClassName,
                                        "(signal) spectral kurtosis"> {};

}  // namespace
}  // namespace kiv::spectral::kurtosis

KIV_EXPORT int main() { return kiv::frame::signal_main<kiv::spectral::kurtosis::Kurtosis>(); }
