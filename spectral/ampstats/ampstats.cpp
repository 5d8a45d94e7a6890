// kiv.ampstats~: minimum, mean, maximum and sum of every frame on four
// signal outlets. Inside a pfft~ the frame is a spectrum (amplitudes, or real
// and imaginary parts taken as magnitudes); outside one it is a plain signal
// vector on a single inlet.
#include <stddef.h>

#include "ampstats_kernel.h"
#include "ampstats_record.h"
#include "frame.h"
#include "spectral_input.h"

namespace {

using kiv::ampstats::t_ampstats;

void write_stats(double** outs, t_int32 n, const kiv::ampstats::FrameStats& s) {
  kiv::fill(outs[0], n, s.minimum);
  kiv::fill(outs[1], n, s.mean);
  kiv::fill(outs[2], n, s.maximum);
  kiv::fill(outs[3], n, s.sum);
}

void ampstats_amp_perform64(t_ampstats*, t_object*, double** ins, t_clong, double** outs, t_clong,
                            t_clong n, t_clong, void*) {
  if (n <= 0) return;
  write_stats(outs, n, kiv::ampstats::amplitude_stats(ins[0], n));
}

void ampstats_reim_perform64(t_ampstats*, t_object*, double** ins, t_clong, double** outs, t_clong,
                             t_clong n, t_clong, void*) {
  if (n <= 0) return;
  write_stats(outs, n, kiv::ampstats::magnitude_stats(ins[0], ins[1], n));
}

void ampstats_dsp64(t_ampstats* x, t_object* dsp64, short* count, double, t_clong, t_clong) {
  // The container is looked up again at every set-up.
  x->pfft = kiv::bound_container();
  t_object* self = &x->ob.z_ob;
  if (x->pfft) {
    x->in_pfft = 1;
    if (count[0] == 0) {
      x->input_mode = kiv::kNothingConnected;
    } else if (x->ob.z_in >= 2 && count[1] != 0) {
      // Only an instance created inside a container has the imaginary inlet.
      x->input_mode = kiv::kRealImag;
      kiv::add_perform(dsp64, self, kiv::as_perform(ampstats_reim_perform64));
    } else {
      x->input_mode = kiv::kAmplitude;
      kiv::add_perform(dsp64, self, kiv::as_perform(ampstats_amp_perform64));
    }
    return;
  }
  // Outside a container: one signal input, taken as it is.
  x->in_pfft = 0;
  x->input_mode = kiv::kAmplitude;
  if (count[0] != 0) kiv::add_perform(dsp64, self, kiv::as_perform(ampstats_amp_perform64));
}

void ampstats_assist(t_ampstats* x, void*, t_clong direction, t_clong index, char* s) {
  kiv::write_assist(s, kiv::kNotConnected);
  const char* text = nullptr;
  if (direction == ASSIST_INLET) {
    if (x->input_mode == kiv::kRealImag) {
      if (index == 0) text = "(signal) Real / X Input";
      if (index == 1) text = "(signal) Imaginary / Y Input";
    } else if (x->input_mode == kiv::kAmplitude) {
      if (index == 0) text = "(signal) Signal Input";
      if (index == 1)
        text = x->in_pfft ? "Nothing Expected Here, Unless You Want to Provide Imaginary Input"
                          : "Nothing Expected Here.";
    }
  } else {
    static const char* const outlets[] = {
        "(signal) Minimum Amplitude of the Frame", "(signal) Mean Amplitude of the Frame",
        "(signal) Maximum Amplitude of the Frame", "(signal) Sum Amplitude of the Frame"};
    if (index >= 0 && index < 4) text = outlets[index];
  }
  if (text) kiv::write_assist(s, text);
}

void* ampstats_new(t_symbol*, t_clong, t_atom*) {
  auto* x = static_cast<t_ampstats*>(object_alloc(kiv::plugin.cls));
  if (!x) return nullptr;
  // Created inside a container it takes real and imaginary parts; outside
  // one, a single signal.
  x->pfft = kiv::bound_container();
  z_dsp_setup(&x->ob, x->pfft ? 2 : 1);
  x->ob.z_misc = Z_NO_INPLACE;
  // Outlets are created right to left: sum, maximum, mean, minimum.
  for (int k = 0; k < 4; ++k) outlet_new(x, "signal");
  return kiv::finish_new(&x->ob.z_ob);
}

void ampstats_free(t_ampstats* x) {
  z_dsp_free(&x->ob);
  kiv::splash_teardown(&x->ob.z_ob);
}

}  // namespace

KIV_EXPORT int main() {
  t_class* c = class_new("kiv.ampstats~", kiv::as_method(ampstats_new),
                         kiv::as_method(ampstats_free), sizeof(t_ampstats), nullptr, A_GIMME, 0);
  kiv::common_class_setup(c);
  class_dspinit(c);
  class_addmethod(c, kiv::as_method(ampstats_dsp64), "dsp64", A_CANT, 0);
  class_addmethod(c, kiv::as_method(ampstats_assist), "assist", A_CANT, 0);
  kiv::add_splash_attribute(c, offsetof(t_ampstats, splash));
  kiv::intern_container_symbol();
  kiv::register_class(c);
  return 0;
}
