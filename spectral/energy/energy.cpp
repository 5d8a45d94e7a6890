// kiv.energy~: the power of every bin of a spectral frame given as real and
// imaginary parts.
#include <stddef.h>

#include "energy_kernel.h"
#include "energy_record.h"
#include "frame.h"
#include "spectral_input.h"

namespace {

using kiv::energy::t_energy;

void energy_perform64(t_energy*, t_object*, double** ins, t_clong, double** outs, t_clong,
                      t_clong n, t_clong, void*) {
  kiv::energy::power_spectrum(ins[0], ins[1], outs[0], n);
}

void energy_dsp64(t_energy* x, t_object* dsp64, short* count, double, t_clong, t_clong) {
  if (!kiv::find_container(&x->pfft)) {
    kiv::add_perform(dsp64, &x->ob.z_ob, kiv::zero_perform64);
    return;
  }
  kiv::read_sizes(x->pfft, &x->fft_size, &x->hop_size, &x->overlap);
  // There is no amplitude routine: amplitudes alone give zeros.
  if (count[0] != 0 && count[1] != 0)
    kiv::add_perform(dsp64, &x->ob.z_ob, kiv::as_perform(energy_perform64));
  else
    kiv::add_perform(dsp64, &x->ob.z_ob, kiv::zero_perform64);
}

void energy_assist(t_energy*, void*, t_clong direction, t_clong index, char* s) {
  kiv::write_assist(s, kiv::kNotConnected);
  if (direction == ASSIST_INLET) {
    if (index == 0) kiv::write_assist(s, "(signal) Real / X Input");
    if (index == 1) kiv::write_assist(s, "(signal) Imaginary / Y Input");
  } else {
    kiv::write_assist(s, "(signal) Energy Out");
  }
}

void* energy_new(t_symbol*, t_clong, t_atom*) {
  auto* x = static_cast<t_energy*>(object_alloc(kiv::plugin.cls));
  if (!x) return nullptr;
  z_dsp_setup(&x->ob, 2);
  x->ob.z_misc = Z_NO_INPLACE;
  outlet_new(x, "signal");
  x->pfft = nullptr;
  return kiv::finish_new(&x->ob.z_ob);
}

void energy_free(t_energy* x) {
  z_dsp_free(&x->ob);
  kiv::splash_teardown(&x->ob.z_ob);
}

}  // namespace

KIV_EXPORT int main() {
  t_class* c = class_new("kiv.energy~", kiv::as_method(energy_new), kiv::as_method(energy_free),
                         sizeof(t_energy), nullptr, A_GIMME, 0);
  kiv::common_class_setup(c);
  class_dspinit(c);
  class_addmethod(c, kiv::as_method(energy_dsp64), "dsp64", A_CANT, 0);
  class_addmethod(c, kiv::as_method(energy_assist), "assist", A_CANT, 0);
  kiv::add_splash_attribute(c, offsetof(t_energy, splash));
  kiv::intern_container_symbol();
  kiv::register_class(c);
  return 0;
}
