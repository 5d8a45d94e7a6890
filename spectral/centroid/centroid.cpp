// kiv.centroid~: the spectral centroid of every frame, the weighted mean of
// the bin frequencies.
#include "spectral/centroid/centroid_declaration.h"
#include "spectral/centroid/centroid_kernel.h"
#include "spectral/centroid/centroid_record.h"
#include "spectral/moments/moments_object.h"

namespace kiv::spectral::centroid {
namespace {

struct Centroid : moments::MomentObject<Centroid, t_centroid, kOrder, frame_value, kClassName,
                                        "(signal) spectral centroid"> {};

}  // namespace
}  // namespace kiv::spectral::centroid

KIV_EXPORT int main() { return kiv::frame::signal_main<kiv::spectral::centroid::Centroid>(); }
