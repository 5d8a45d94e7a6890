// kiv.slope~: the least-squares slope of every spectral frame, fitted to
// the bin values ("Linear") or to their base-10 logarithms ("Log").
#include "frame/signal_object.h"
#include "spectral/slope/slope_declaration.h"
#include "spectral/slope/slope_kernel.h"
#include "spectral/slope/slope_record.h"

namespace kiv::spectral::slope {
namespace {

constexpr auto kMode =
    frame::attribute<t_slope>(kModeAttribute, KIV_FIELD(t_slope, mode)).style_before_label();

struct Slope : frame::SignalObject<Slope, t_slope> {
  static constexpr const char* kClassName = slope::kClassName;
  static constexpr const char* kOutletText = "(signal) spectral slope";
  // Kept on purpose: scratch2 is allocated and released with scratch and
  // never used, as the object's description has it, so that the object
  // holds the memory it always held (SpectralSlopeTest.KeepsItsFieldsInTheStatedOrder
  // pins it).
  static constexpr std::array kFrameBuffers{frame::FrameBuffer<t_slope>{&t_slope::scratch},
                                            frame::FrameBuffer<t_slope>{&t_slope::scratch2}};
  using Attributes = frame::Attributes<kMode>;

  // "Log" with amplitude input fits the logarithms of the amplitudes.
  static double amplitude_value(t_slope* x, const double* amplitude, t_int32 n) {
    if (frame::load_shared(x->mode) == 0)
      linear_values(amplitude, x->scratch, n);
    else
      log_values(amplitude, x->scratch, n);
    return fit(x->scratch, n, {.sample_rate_hz = x->sr});
  }

  static double power_value(t_slope* x, const double* re, const double* im, t_int32 n) {
    if (frame::load_shared(x->mode) == 0)
      power_values(re, im, x->scratch, n);
    else
      log_power_values(re, im, x->scratch, n);
    return fit(x->scratch, n, {.sample_rate_hz = x->sr});
  }
};

}  // namespace
}  // namespace kiv::spectral::slope

KIV_EXPORT int main() { return kiv::frame::signal_main<kiv::spectral::slope::Slope>(); }
