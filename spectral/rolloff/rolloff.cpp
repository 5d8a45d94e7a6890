// kiv.rolloff~: the frequency below which the "rolloff" fraction of every
// spectral frame's sum lies.
#include <stdio.h>

#include "frame/signal_object.h"
#include "spectral/rolloff/rolloff_declaration.h"
#include "spectral/rolloff/rolloff_kernel.h"
#include "spectral/rolloff/rolloff_record.h"

namespace kiv::spectral::rolloff {
namespace {

// Binds the declared range 0 to 1 and the starting value 0.95 to the record field that params_of
// reads.
constexpr auto kRolloff =
    frame::attribute<t_rolloff>(kRolloffAttribute, KIV_FIELD(t_rolloff, rolloff));

struct Rolloff : frame::SignalObject<Rolloff, t_rolloff> {
  static constexpr const char* kClassName = rolloff::kClassName;
  // The kernel writes all n bin values here before it searches them, so the buffer must hold at
  // least n doubles.
  static constexpr std::array kFrameBuffers{frame::FrameBuffer<t_rolloff>{&t_rolloff::frame_copy}};
  using Attributes = frame::Attributes<kRolloff>;

  // Reads "rolloff" once for the frame.
  static Params params_of(const t_rolloff* x) {
    // The overlap divides the found bin as an integer: with sr 44100, n 512 and overlap 4,
    // amplitude bin 10 becomes step 2, about 172.27 Hz; an overlap of 0 gives 0.
    return {.sample_rate_hz = x->sr,
            .rolloff_fraction = frame::load_shared(x->rolloff),
            .overlap = x->overlap};
  }
  static double amplitude_value(t_rolloff* x, const double* amplitude, t_int32 n) {
    return rolloff_amplitude(amplitude, x->frame_copy, n, params_of(x));
  }
  static double power_value(t_rolloff* x, const double* re, const double* im, t_int32 n) {
    // The same bin reports twice the frequency it would for amplitude input, as the kernel doubles
    // the bin step.
    return rolloff_power(re, im, x->frame_copy, n, params_of(x));
  }

  // The outlet's text follows the attribute.
  static void assist_outlet(const t_rolloff* x, t_clong index, char* s) {
    // Any other index leaves s untouched; a fraction of 0.95 reads as "95.00 %".
    if (index == 0)
      snprintf(s, ASSIST_STRING_MAXSIZE, "(signal) rolloff frequency (at %.2f %%)",
               x->rolloff * 100.0);
  }
};

}  // namespace
}  // namespace kiv::spectral::rolloff

KIV_EXPORT int main() { return kiv::frame::signal_main<kiv::spectral::rolloff::Rolloff>(); }
