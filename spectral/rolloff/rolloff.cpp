// kiv.rolloff~: the frequency below which the "rolloff" fraction of every
// spectral frame's sum lies.
#include <stddef.h>
#include <stdio.h>

#include "frame.h"
#include "rolloff_kernel.h"
#include "rolloff_record.h"
#include "spectral_input.h"
#include "threads.h"

namespace {

using kiv::rolloff::t_rolloff;

// Reads "rolloff" once for the frame.
kiv::rolloff::Params params_of(const t_rolloff* x) {
  return {.sample_rate_hz = x->sr,
          .rolloff_fraction = kiv::load_shared(x->rolloff),
          .overlap = x->overlap};
}

void rolloff_amp_perform64(t_rolloff* x, t_object*, double** ins, t_clong, double** outs, t_clong,
                           t_clong n, t_clong, void*) {
  kiv::fill(outs[0], n, kiv::rolloff::rolloff_amplitude(ins[0], x->frame_copy, n, params_of(x)));
}

void rolloff_reim_perform64(t_rolloff* x, t_object*, double** ins, t_clong, double** outs, t_clong,
                            t_clong n, t_clong, void*) {
  kiv::fill(outs[0], n,
            kiv::rolloff::rolloff_power(ins[0], ins[1], x->frame_copy, n, params_of(x)));
}

void rolloff_dsp64(t_rolloff* x, t_object* dsp64, short* count, double sample_rate, t_clong,
                   t_clong) {
  t_object* self = &x->ob.z_ob;
  if (!kiv::find_container(&x->pfft)) {
    x->input_mode = kiv::kNothingConnected;
    kiv::add_perform(dsp64, self, kiv::zero_perform64);
    return;
  }
  kiv::read_sizes(x->pfft, &x->fft_size, &x->hop_size, &x->overlap);
  x->sr = sample_rate;
  kiv::replace_frame_buffer(&x->frame_copy, x->fft_size);
  x->input_mode = kiv::input_mode_from(count);
  if (!x->frame_copy || x->input_mode == kiv::kNothingConnected)
    kiv::add_perform(dsp64, self, kiv::zero_perform64);
  else if (x->input_mode == kiv::kRealImag)
    kiv::add_perform(dsp64, self, kiv::as_perform(rolloff_reim_perform64));
  else
    kiv::add_perform(dsp64, self, kiv::as_perform(rolloff_amp_perform64));
}

void rolloff_assist(t_rolloff* x, void*, t_clong direction, t_clong index, char* s) {
  kiv::assist_inlet(s, direction, index, x->input_mode, kiv::Wording::kLowerCase);
  if (direction != ASSIST_INLET && index == 0)
    snprintf(s, ASSIST_STRING_MAXSIZE, "(signal) rolloff frequency (at %.2f %%)",
             x->rolloff * 100.0);
}

void* rolloff_new(t_symbol*, t_clong argc, t_atom* argv) {
  auto* x = static_cast<t_rolloff*>(object_alloc(kiv::plugin.cls));
  if (!x) return nullptr;
  z_dsp_setup(&x->ob, 2);
  x->ob.z_misc = Z_NO_INPLACE;
  outlet_new(x, "signal");
  x->pfft = nullptr;
  x->rolloff = 0.95;
  kiv::process_box_args(x, argc, argv);
  return kiv::finish_new(&x->ob.z_ob);
}

void rolloff_free(t_rolloff* x) {
  z_dsp_free(&x->ob);
  kiv::splash_teardown(&x->ob.z_ob);
  if (x->frame_copy) sysmem_freeptr(x->frame_copy);
}

}  // namespace

KIV_EXPORT int main() {
  t_class* c = class_new("kiv.rolloff~", kiv::as_method(rolloff_new), kiv::as_method(rolloff_free),
                         sizeof(t_rolloff), nullptr, A_GIMME, 0);
  kiv::common_class_setup(c);
  class_dspinit(c);
  class_addmethod(c, kiv::as_method(rolloff_dsp64), "dsp64", A_CANT, 0);
  class_addmethod(c, kiv::as_method(rolloff_assist), "assist", A_CANT, 0);
  kiv::add_splash_attribute(c, offsetof(t_rolloff, splash));

  class_addattr(c, KIV_ATTR_OFFSET_NEW("rolloff", "float64", t_rolloff, rolloff));
  kiv::add_label(c, "rolloff", "Rolloff Percentage (0.-1.)");
  attr_addfilter_clip(class_attr_get(c, gensym("rolloff")), 0.0, 1.0, 1, 1);

  kiv::intern_container_symbol();
  kiv::register_class(c);
  return 0;
}
