// kiv.skewness~: the spectral skewness of every frame: the asymmetry of the spectrum about
// its centroid, as the standardised third central moment.
#include <stddef.h>

#include "frame.h"
#include "moments_object.h"
#include "skewness_kernel.h"
#include "skewness_record.h"
#include "spectral_input.h"

namespace {

using kiv::skewness::t_skewness;

void skewness_amp_perform64(t_skewness* x, t_object*, double** ins, t_clong, double** outs, t_clong,
                            t_clong n, t_clong, void*) {
  kiv::moments::perform_amplitudes<kiv::skewness::kOrder>(x, ins, outs, n,
                                                          kiv::skewness::frame_value);
}

void skewness_reim_perform64(t_skewness* x, t_object*, double** ins, t_clong, double** outs,
                             t_clong, t_clong n, t_clong, void*) {
  kiv::moments::perform_powers<kiv::skewness::kOrder>(x, ins, outs, n, kiv::skewness::frame_value);
}

void skewness_dsp64(t_skewness* x, t_object* dsp64, short* count, double sample_rate, t_clong,
                    t_clong) {
  kiv::moments::object_dsp64(x, dsp64, count, sample_rate, kiv::as_perform(skewness_amp_perform64),
                             kiv::as_perform(skewness_reim_perform64));
}

void skewness_assist(t_skewness* x, void*, t_clong direction, t_clong index, char* s) {
  kiv::moments::object_assist(x, direction, index, s, "(signal) skewness out");
}

void* skewness_new(t_symbol*, t_clong argc, t_atom* argv) {
  return kiv::moments::object_new<t_skewness>(argc, argv);
}

void skewness_free(t_skewness* x) { kiv::moments::object_free(x); }

}  // namespace

KIV_EXPORT int main() {
  t_class* c = class_new("kiv.skewness~", kiv::as_method(skewness_new),
                         kiv::as_method(skewness_free), sizeof(t_skewness), nullptr, A_GIMME, 0);
  kiv::common_class_setup(c);
  class_dspinit(c);
  class_addmethod(c, kiv::as_method(skewness_dsp64), "dsp64", A_CANT, 0);
  class_addmethod(c, kiv::as_method(skewness_assist), "assist", A_CANT, 0);
  kiv::add_splash_attribute(c, offsetof(t_skewness, splash));
  kiv::moments::add_threshold_attribute<t_skewness>(c);
  kiv::intern_container_symbol();
  kiv::register_class(c);
  return 0;
}
