// kiv.decrease~: the spectral decrease of every frame above the reference
// bin "binmin".
#include <stdint.h>

#include "frame/signal_object.h"
#include "spectral/decrease/decrease_declaration.h"
#include "spectral/decrease/decrease_kernel.h"
#include "spectral/decrease/decrease_record.h"

namespace kiv::spectral::decrease {
namespace {

// Clamps against the FFT size held in the record: with 1024, a request of 400 is stored as 255.
// While that size is still 0, the 400 is kept.
t_max_err decrease_set_binmin(t_decrease* x, void*, t_clong argc, t_atom* argv) {
  // A set without a value leaves the old bin in place and reports no error.
  if (argc <= 0 || !argv) return 0;
  frame::store_shared(x->binmin, binmin_after(atom_getlong(argv), frame::load_shared(x->fft_size)));
  return 0;
}

constexpr auto kBinmin =
    frame::attribute<t_decrease>(kBinminAttribute, KIV_FIELD(t_decrease, binmin))
        .set_by(decrease_set_binmin);

struct Decrease : frame::SignalObject<Decrease, t_decrease> {
  static constexpr const char* kClassName = decrease::kClassName;
  static constexpr frame::Wording kWording = frame::Wording::kCapitalised;
  static constexpr const char* kOutletText = "(signal) Spectral Decrease";
  // No zero routine: nothing runs outside a container.
  static constexpr bool kZeroRoutine = false;
  static constexpr std::array kFrameBuffers{frame::FrameBuffer<t_decrease>{&t_decrease::scratch}};
  using Attributes = frame::Attributes<kBinmin>;

  // binmin is loaded once per frame, so one reference bin holds for the whole sum even if the
  // attribute changes meanwhile.
  static double amplitude_value(t_decrease* x, const double* amplitude, t_int32 n) {
    return decrease_amplitude(amplitude, x->scratch, n, frame::load_shared(x->binmin));
  }
  static double power_value(t_decrease* x, const double* re, const double* im, t_int32 n) {
    return decrease_power(re, im, x->scratch, n, frame::load_shared(x->binmin));
  }

  // Re-clamped against the FFT size just read.
  static void after_set_up(t_decrease* x) {
    // Setting the attribute to its own value runs decrease_set_binmin again. The clamp overwrites
    // the request: 400 cut to 255 at size 1024 stays 255 when a later set-up brings 4096.
    object_attr_setlong(x, gensym("binmin"), frame::load_shared(x->binmin));
  }
};

}  // namespace
}  // namespace kiv::spectral::decrease

KIV_EXPORT int main() { return kiv::frame::signal_main<kiv::spectral::decrease::Decrease>(); }
