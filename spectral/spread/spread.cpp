// kiv.spread~: the spectral spread of every frame, the weighted variance of
// the bin frequencies about the centroid.
#include <stddef.h>

#include "frame.h"
#include "moments_object.h"
#include "spectral_input.h"
#include "spread_kernel.h"
#include "spread_record.h"

namespace {

using kiv::spread::t_spread;

void spread_amp_perform64(t_spread* x, t_object*, double** ins, t_clong, double** outs, t_clong,
                          t_clong n, t_clong, void*) {
  kiv::moments::perform_amplitudes<kiv::spread::kOrder>(x, ins, outs, n, kiv::spread::frame_value);
}

void spread_reim_perform64(t_spread* x, t_object*, double** ins, t_clong, double** outs, t_clong,
                           t_clong n, t_clong, void*) {
  kiv::moments::perform_powers<kiv::spread::kOrder>(x, ins, outs, n, kiv::spread::frame_value);
}

void spread_dsp64(t_spread* x, t_object* dsp64, short* count, double sample_rate, t_clong,
                  t_clong) {
  kiv::moments::object_dsp64(x, dsp64, count, sample_rate, kiv::as_perform(spread_amp_perform64),
                             kiv::as_perform(spread_reim_perform64));
}

void spread_assist(t_spread* x, void*, t_clong direction, t_clong index, char* s) {
  kiv::moments::object_assist(x, direction, index, s, "(signal) spectral spread");
}

void* spread_new(t_symbol*, t_clong argc, t_atom* argv) {
  return kiv::moments::object_new<t_spread>(argc, argv);
}

void spread_free(t_spread* x) { kiv::moments::object_free(x); }

}  // namespace

KIV_EXPORT int main() {
  t_class* c = class_new("kiv.spread~", kiv::as_method(spread_new), kiv::as_method(spread_free),
                         sizeof(t_spread), nullptr, A_GIMME, 0);
  kiv::common_class_setup(c);
  class_dspinit(c);
  class_addmethod(c, kiv::as_method(spread_dsp64), "dsp64", A_CANT, 0);
  class_addmethod(c, kiv::as_method(spread_assist), "assist", A_CANT, 0);
  kiv::add_splash_attribute(c, offsetof(t_spread, splash));
  kiv::moments::add_threshold_attribute<t_spread>(c);
  kiv::intern_container_symbol();
  kiv::register_class(c);
  return 0;
}
