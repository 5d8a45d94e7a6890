// kiv.spread~: the spectral spread of every frame, the weighted variance of
// the bin frequencies about the centroid.
#include "spectral/moments/moments_object.h"
#include "spectral/spread/spread_declaration.h"
#include "spectral/spread/spread_kernel.h"
#include "spectral/spread/spread_record.h"

namespace kiv::spectral::spread {
namespace {

struct Spread : moments::MomentObject<Spread, t_spread, kOrder, frame_value, kClassName,
                                      "(signal) spectral spread"> {};

}  // namespace
}  // namespace kiv::spectral::spread

KIV_EXPORT int main() { return kiv::frame::signal_main<kiv::spectral::spread::Spread>(); }
