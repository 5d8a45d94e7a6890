// kiv.kurtosis~: the spectral kurtosis of every frame: how peaked the spectrum is
// about its centroid, as the standardised fourth central moment.
#include <stddef.h>

#include "frame.h"
#include "kurtosis_kernel.h"
#include "kurtosis_record.h"
#include "moments_object.h"
#include "spectral_input.h"

namespace {

using kiv::kurtosis::t_kurtosis;

void kurtosis_amp_perform64(t_kurtosis* x, t_object*, double** ins, t_clong, double** outs, t_clong,
                            t_clong n, t_clong, void*) {
  kiv::moments::perform_amplitudes<kiv::kurtosis::kOrder>(x, ins, outs, n,
                                                          kiv::kurtosis::frame_value);
}

void kurtosis_reim_perform64(t_kurtosis* x, t_object*, double** ins, t_clong, double** outs,
                             t_clong, t_clong n, t_clong, void*) {
  kiv::moments::perform_powers<kiv::kurtosis::kOrder>(x, ins, outs, n, kiv::kurtosis::frame_value);
}

void kurtosis_dsp64(t_kurtosis* x, t_object* dsp64, short* count, double sample_rate, t_clong,
                    t_clong) {
  kiv::moments::object_dsp64(x, dsp64, count, sample_rate, kiv::as_perform(kurtosis_amp_perform64),
                             kiv::as_perform(kurtosis_reim_perform64));
}

void kurtosis_assist(t_kurtosis* x, void*, t_clong direction, t_clong index, char* s) {
  kiv::moments::object_assist(x, direction, index, s, "(signal) spectral kurtosis");
}

void* kurtosis_new(t_symbol*, t_clong argc, t_atom* argv) {
  return kiv::moments::object_new<t_kurtosis>(argc, argv);
}

void kurtosis_free(t_kurtosis* x) { kiv::moments::object_free(x); }

}  // namespace

KIV_EXPORT int main() {
  t_class* c = class_new("kiv.kurtosis~", kiv::as_method(kurtosis_new),
                         kiv::as_method(kurtosis_free), sizeof(t_kurtosis), nullptr, A_GIMME, 0);
  kiv::common_class_setup(c);
  class_dspinit(c);
  class_addmethod(c, kiv::as_method(kurtosis_dsp64), "dsp64", A_CANT, 0);
  class_addmethod(c, kiv::as_method(kurtosis_assist), "assist", A_CANT, 0);
  kiv::add_splash_attribute(c, offsetof(t_kurtosis, splash));
  kiv::moments::add_threshold_attribute<t_kurtosis>(c);
  kiv::intern_container_symbol();
  kiv::register_class(c);
  return 0;
}
