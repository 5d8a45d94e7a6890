// kiv.hostsig~: a signal plug-in that copies each of its two inlets to the
// outlet of the same index, so that tests see the vectors the host hands a
// perform routine. "where" posts the header's z_in as the method finds it
// (the inlet a proxy last delivered at); the assist text of outlet n is n
// characters long, for the guard after the host's assist buffer. Built with KIV_HOSTSIG_STOP_AT=N
// (and a class name of KIV_HOSTSIG_CLASS), its N-th frame never ends: a thread that stops
// answering, for the program's watchdog.
#include <stddef.h>
#ifdef KIV_HOSTSIG_STOP_AT
#include <unistd.h>
#endif

#include "frame/frame.h"
#include "frame/spectral_input.h"

namespace {

struct t_hostsig {
  t_pxobject ob;
  t_object* splash;
};

#ifndef KIV_HOSTSIG_CLASS
#define KIV_HOSTSIG_CLASS "kiv.hostsig~"
#endif

void hostsig_perform64(t_hostsig*, t_object*, double** ins, t_clong numins, double** outs,
                       t_clong numouts, t_clong n, t_clong, void*) {
#ifdef KIV_HOSTSIG_STOP_AT
  static int frames = 0;
  if (++frames == KIV_HOSTSIG_STOP_AT)
    for (;;) sleep(1000);
#endif
  for (t_int32 i = 0; i < numins && i < numouts; ++i)
    for (t_int32 k = 0; k < n; ++k) outs[i][k] = ins[i][k];
}

void hostsig_dsp64(t_hostsig* x, t_object* dsp64, short*, double, t_clong, t_clong) {
  kiv::frame::add_perform(dsp64, &x->ob.z_ob, kiv::frame::as_perform(hostsig_perform64));
}

void hostsig_where(t_hostsig* x, t_symbol*, t_clong, t_atom*) {
  object_post(&x->ob.z_ob, "z_in %ld", static_cast<long>(x->ob.z_in));
}

// Writes index characters and the terminating zero, however many the
// host's buffer holds.
void hostsig_assist(t_hostsig*, void*, t_clong, t_clong index, char* s) {
  for (t_clong i = 0; i < index; ++i) s[i] = 'a' + static_cast<char>(i % 26);
  s[index > 0 ? index : 0] = '\0';
}

void* hostsig_new(t_symbol*, t_clong, t_atom*) {
  auto* x = static_cast<t_hostsig*>(object_alloc(kiv::frame::plugin.cls));
  if (!x) return nullptr;
  z_dsp_setup(&x->ob, 2);
  outlet_new(x, "signal");
  outlet_new(x, "signal");
  return kiv::frame::finish_new(&x->ob.z_ob);
}

void hostsig_free(t_hostsig* x) {
  z_dsp_free(&x->ob);
  kiv::frame::splash_teardown(&x->ob.z_ob);
}

}  // namespace

KIV_EXPORT int main() {
  t_class* c =
      class_new(KIV_HOSTSIG_CLASS, kiv::frame::as_method(hostsig_new),
                kiv::frame::as_method(hostsig_free), sizeof(t_hostsig), nullptr, A_GIMME, 0);
  kiv::frame::common_class_setup(c);
  class_addmethod(c, kiv::frame::as_method(hostsig_dsp64), "dsp64", A_CANT, 0);
  class_addmethod(c, kiv::frame::as_method(hostsig_where), "where", A_GIMME, 0);
  class_addmethod(c, kiv::frame::as_method(hostsig_assist), "assist", A_CANT, 0);
  kiv::frame::add_splash_attribute(c, offsetof(t_hostsig, splash));
  class_dspinit(c);
  kiv::frame::register_class(c);
  return 0;
}
