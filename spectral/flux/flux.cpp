// kiv.flux~: the spectral flux of every frame against the frame received
// "frame" frames earlier, by the formula of "mode".
#include <string.h>

#include "frame/signal_object.h"
#include "spectral/flux/flux_declaration.h"
#include "spectral/flux/flux_kernel.h"
#include "spectral/flux/flux_record.h"

namespace kiv::spectral::flux {
namespace {

constexpr auto kFrame = frame::attribute<t_flux>(kFrameAttribute, KIV_FIELD(t_flux, frame));
constexpr auto kMode =
    frame::attribute<t_flux>(kModeAttribute, KIV_FIELD(t_flux, mode)).style_before_label();

struct Flux : frame::SignalObject<Flux, t_flux> {
  static constexpr const char* kClassName = flux::kClassName;
  static constexpr const char* kOutletText = "(signal) spectral flux";
  static constexpr std::array kFrameBuffers{frame::FrameBuffer<t_flux>{&t_flux::history, kSlots}};
  using Attributes = frame::Attributes<kFrame, kMode>;

  // A fresh ring, so that frames of an earlier run are never compared with
  // those of this one; it starts silent.
  static void prepare(t_flux* x) {
    if (x->history)
      memset(x->history, 0,
             static_cast<size_t>(kSlots) * static_cast<size_t>(x->fft_size) * sizeof(double));
  }

  // Reads the attributes once for the frame and moves the ring on by one.
  static RingStep next_step(t_flux* x, t_int32* mode) {
    *mode = frame::saturate_int32(frame::load_shared(x->mode));
    const RingStep step = advance(x->frame_counter, frame::load_shared(x->frame));
    x->frame_counter = step.next_counter;
    return step;
  }

  static double amplitude_value(t_flux* x, const double* amplitude, t_int32 n) {
    t_int32 mode;
    const RingStep step = next_step(x, &mode);
    return compare_amplitude(amplitude, x->history, n, step, mode);
  }

  static double power_value(t_flux* x, const double* re, const double* im, t_int32 n) {
    t_int32 mode;
    const RingStep step = next_step(x, &mode);
    return compare_power(re, im, x->history, n, step, mode);
  }
};

}  // namespace
}  // namespace kiv::spectral::flux

KIV_EXPORT int main() { return kiv::frame::signal_main<kiv::spectral::flux::Flux>(); }
