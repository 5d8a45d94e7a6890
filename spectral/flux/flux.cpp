// kiv.flux~: the spectral flux of every frame against the frame received
// "frame" frames earlier, by the formula of "mode".
#include <stddef.h>
#include <string.h>

#include "flux_kernel.h"
#include "flux_record.h"
#include "frame.h"
#include "spectral_input.h"
#include "threads.h"

namespace {

using kiv::flux::t_flux;

// Reads the attributes once for the frame and moves the ring on by one.
kiv::flux::RingStep next_step(t_flux* x) {
  const kiv::flux::RingStep step = kiv::flux::advance(x->frame_counter, kiv::load_shared(x->frame));
  x->frame_counter = step.next_counter;
  return step;
}

void flux_amp_perform64(t_flux* x, t_object*, double** ins, t_clong, double** outs, t_clong,
                        t_clong n, t_clong, void*) {
  const t_int32 mode = kiv::saturate_int32(kiv::load_shared(x->mode));
  const kiv::flux::RingStep step = next_step(x);
  kiv::fill(outs[0], n, kiv::flux::compare_amplitude(ins[0], x->history, n, step, mode));
}

void flux_reim_perform64(t_flux* x, t_object*, double** ins, t_clong, double** outs, t_clong,
                         t_clong n, t_clong, void*) {
  const t_int32 mode = kiv::saturate_int32(kiv::load_shared(x->mode));
  const kiv::flux::RingStep step = next_step(x);
  kiv::fill(outs[0], n, kiv::flux::compare_power(ins[0], ins[1], x->history, n, step, mode));
}

void flux_dsp64(t_flux* x, t_object* dsp64, short* count, double, t_clong, t_clong) {
  t_object* self = &x->ob.z_ob;
  if (!kiv::find_container(&x->pfft)) {
    x->input_mode = kiv::kNothingConnected;
    kiv::add_perform(dsp64, self, kiv::zero_perform64);
    return;
  }
  kiv::read_sizes(x->pfft, &x->fft_size, &x->hop_size, &x->overlap);
  // A fresh ring, so that frames of an earlier run are never compared with
  // those of this one; it starts silent.
  kiv::replace_frame_buffer(&x->history, x->fft_size, kiv::flux::kSlots);
  if (x->history)
    memset(
        x->history, 0,
        static_cast<size_t>(kiv::flux::kSlots) * static_cast<size_t>(x->fft_size) * sizeof(double));
  x->input_mode = kiv::input_mode_from(count);
  if (!x->history || x->input_mode == kiv::kNothingConnected)
    kiv::add_perform(dsp64, self, kiv::zero_perform64);
  else if (x->input_mode == kiv::kRealImag)
    kiv::add_perform(dsp64, self, kiv::as_perform(flux_reim_perform64));
  else
    kiv::add_perform(dsp64, self, kiv::as_perform(flux_amp_perform64));
}

void flux_assist(t_flux* x, void*, t_clong direction, t_clong index, char* s) {
  kiv::assist_inlet(s, direction, index, x->input_mode, kiv::Wording::kLowerCase);
  if (direction != ASSIST_INLET && index == 0) kiv::write_assist(s, "(signal) spectral flux");
}

void* flux_new(t_symbol*, t_clong argc, t_atom* argv) {
  auto* x = static_cast<t_flux*>(object_alloc(kiv::plugin.cls));
  if (!x) return nullptr;
  z_dsp_setup(&x->ob, 2);
  x->ob.z_misc = Z_NO_INPLACE;
  outlet_new(x, "signal");
  x->frame = 1;
  x->frame_counter = 0;
  x->pfft = nullptr;
  kiv::process_box_args(x, argc, argv);
  return kiv::finish_new(&x->ob.z_ob);
}

void flux_free(t_flux* x) {
  z_dsp_free(&x->ob);
  kiv::splash_teardown(&x->ob.z_ob);
  if (x->history) sysmem_freeptr(x->history);
}

}  // namespace

KIV_EXPORT int main() {
  t_class* c = class_new("kiv.flux~", kiv::as_method(flux_new), kiv::as_method(flux_free),
                         sizeof(t_flux), nullptr, A_GIMME, 0);
  kiv::common_class_setup(c);
  class_dspinit(c);
  class_addmethod(c, kiv::as_method(flux_dsp64), "dsp64", A_CANT, 0);
  class_addmethod(c, kiv::as_method(flux_assist), "assist", A_CANT, 0);
  kiv::add_splash_attribute(c, offsetof(t_flux, splash));

  class_addattr(c, KIV_ATTR_OFFSET_NEW("frame", "long", t_flux, frame));
  kiv::add_label(c, "frame", "Number of Frame(s) Delay");
  attr_addfilter_clip(class_attr_get(c, gensym("frame")), 1, kiv::flux::kSlots, 1, 1);

  class_addattr(c, KIV_ATTR_OFFSET_NEW("mode", "long", t_flux, mode));
  class_attr_addattr_parse(c, "mode", "style", gensym("symbol"), 0, "enumindex");
  class_attr_addattr_parse(c, "mode", "enumvals", gensym("atom"), 0,
                           "Peeters Positive Negative Euclidean");
  kiv::add_label(c, "mode", "Mode");

  kiv::intern_container_symbol();
  kiv::register_class(c);
  return 0;
}
