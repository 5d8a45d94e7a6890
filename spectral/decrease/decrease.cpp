// kiv.decrease~: the spectral decrease of every frame above the reference
// bin "binmin".
#include <stddef.h>
#include <stdint.h>

#include "decrease_kernel.h"
#include "decrease_record.h"
#include "frame.h"
#include "spectral_input.h"
#include "threads.h"

namespace {

using kiv::decrease::t_decrease;

void decrease_amp_perform64(t_decrease* x, t_object*, double** ins, t_clong, double** outs, t_clong,
                            t_clong n, t_clong, void*) {
  const t_int32 b = kiv::load_shared(x->binmin);
  kiv::fill(outs[0], n, kiv::decrease::decrease_amplitude(ins[0], x->scratch, n, b));
}

void decrease_reim_perform64(t_decrease* x, t_object*, double** ins, t_clong, double** outs,
                             t_clong, t_clong n, t_clong, void*) {
  const t_int32 b = kiv::load_shared(x->binmin);
  kiv::fill(outs[0], n, kiv::decrease::decrease_power(ins[0], ins[1], x->scratch, n, b));
}

// "binmin": at least 0 and at most a quarter of the FFT size less one. Until
// an FFT size is known the requested bin is kept, so that a value given in
// the box survives until the first set-up inside a pfft~ clamps it.
t_max_err decrease_set_binmin(t_decrease* x, void*, t_clong argc, t_atom* argv) {
  if (argc <= 0 || !argv) return 0;
  const t_atom_long requested = atom_getlong(argv);
  t_int32 v = requested > INT32_MAX ? INT32_MAX : static_cast<t_int32>(requested);
  if (requested <= 0)
    v = 0;
  else if (const t_int32 fft_size = kiv::load_shared(x->fft_size);
           fft_size > 0 && v > kiv::decrease::highest_reference_bin(fft_size))
    v = kiv::decrease::highest_reference_bin(fft_size);
  kiv::store_shared(x->binmin, v);
  return 0;
}

void decrease_dsp64(t_decrease* x, t_object* dsp64, short* count, double, t_clong, t_clong) {
  t_object* self = &x->ob.z_ob;
  if (!kiv::find_container(&x->pfft)) {
    // No zero routine: nothing runs outside a container.
    x->input_mode = kiv::kNothingConnected;
    return;
  }
  kiv::read_sizes(x->pfft, &x->fft_size, &x->hop_size, &x->overlap);
  kiv::replace_frame_buffer(&x->scratch, x->fft_size);
  x->input_mode = kiv::input_mode_from(count);
  if (x->scratch && x->input_mode == kiv::kRealImag)
    kiv::add_perform(dsp64, self, kiv::as_perform(decrease_reim_perform64));
  else if (x->scratch && x->input_mode == kiv::kAmplitude)
    kiv::add_perform(dsp64, self, kiv::as_perform(decrease_amp_perform64));
  // Re-clamped against the FFT size just read.
  object_attr_setlong(x, gensym("binmin"), kiv::load_shared(x->binmin));
}

void decrease_assist(t_decrease* x, void*, t_clong direction, t_clong index, char* s) {
  kiv::assist_inlet(s, direction, index, x->input_mode, kiv::Wording::kCapitalised);
  if (direction != ASSIST_INLET && index == 0) kiv::write_assist(s, "(signal) Spectral Decrease");
}

void* decrease_new(t_symbol*, t_clong argc, t_atom* argv) {
  auto* x = static_cast<t_decrease*>(object_alloc(kiv::plugin.cls));
  if (!x) return nullptr;
  z_dsp_setup(&x->ob, 2);
  x->ob.z_misc = Z_NO_INPLACE;
  outlet_new(x, "signal");
  x->pfft = nullptr;
  x->scratch = nullptr;
  x->binmin = 0;
  kiv::process_box_args(x, argc, argv);
  return kiv::finish_new(&x->ob.z_ob);
}

void decrease_free(t_decrease* x) {
  z_dsp_free(&x->ob);
  kiv::splash_teardown(&x->ob.z_ob);
  if (x->scratch) sysmem_freeptr(x->scratch);
}

}  // namespace

KIV_EXPORT int main() {
  t_class* c = class_new("kiv.decrease~", kiv::as_method(decrease_new),
                         kiv::as_method(decrease_free), sizeof(t_decrease), nullptr, A_GIMME, 0);
  kiv::common_class_setup(c);
  class_dspinit(c);
  class_addmethod(c, kiv::as_method(decrease_dsp64), "dsp64", A_CANT, 0);
  class_addmethod(c, kiv::as_method(decrease_assist), "assist", A_CANT, 0);
  kiv::add_splash_attribute(c, offsetof(t_decrease, splash));

  t_object* binmin = KIV_ATTR_OFFSET_NEW("binmin", "long", t_decrease, binmin);
  kiv::set_attr_setter(binmin, kiv::as_method(decrease_set_binmin));
  class_addattr(c, binmin);

  kiv::intern_container_symbol();
  kiv::register_class(c);
  return 0;
}
