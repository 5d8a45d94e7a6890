// kiv.slope~: the least-squares slope of every spectral frame, fitted to
// the bin values ("Linear") or to their base-10 logarithms ("Log").
#include <stddef.h>

#include "frame.h"
#include "slope_kernel.h"
#include "slope_record.h"
#include "spectral_input.h"
#include "threads.h"

namespace {

using kiv::slope::t_slope;

void slope_amp_perform64(t_slope* x, t_object*, double** ins, t_clong, double** outs, t_clong,
                         t_clong n, t_clong, void*) {
  if (n <= 0) return;
  if (kiv::load_shared(x->mode) == 0)
    kiv::slope::linear_values(ins[0], x->scratch, n);
  else
    kiv::slope::log_values(ins[0], x->scratch, n);
  kiv::fill(outs[0], n, kiv::slope::fit(x->scratch, n, {.sample_rate_hz = x->sr}));
}

void slope_reim_perform64(t_slope* x, t_object*, double** ins, t_clong, double** outs, t_clong,
                          t_clong n, t_clong, void*) {
  if (n <= 0) return;
  if (kiv::load_shared(x->mode) == 0)
    kiv::slope::power_values(ins[0], ins[1], x->scratch, n);
  else
    kiv::slope::log_power_values(ins[0], ins[1], x->scratch, n);
  kiv::fill(outs[0], n, kiv::slope::fit(x->scratch, n, {.sample_rate_hz = x->sr}));
}

void slope_dsp64(t_slope* x, t_object* dsp64, short* count, double sample_rate, t_clong, t_clong) {
  t_object* self = &x->ob.z_ob;
  if (!kiv::find_container(&x->pfft)) {
    x->input_mode = kiv::kNothingConnected;
    kiv::add_perform(dsp64, self, kiv::zero_perform64);
    return;
  }
  kiv::read_sizes(x->pfft, &x->fft_size, &x->hop_size, &x->overlap);
  x->sr = sample_rate;
  kiv::replace_frame_buffer(&x->scratch, x->fft_size);
  kiv::replace_frame_buffer(&x->scratch2, x->fft_size);
  x->input_mode = kiv::input_mode_from(count);
  if (!x->scratch || !x->scratch2 || x->input_mode == kiv::kNothingConnected)
    kiv::add_perform(dsp64, self, kiv::zero_perform64);
  else if (x->input_mode == kiv::kRealImag)
    kiv::add_perform(dsp64, self, kiv::as_perform(slope_reim_perform64));
  else
    kiv::add_perform(dsp64, self, kiv::as_perform(slope_amp_perform64));
}

void slope_assist(t_slope* x, void*, t_clong direction, t_clong index, char* s) {
  kiv::assist_inlet(s, direction, index, x->input_mode, kiv::Wording::kLowerCase);
  if (direction != ASSIST_INLET && index == 0) kiv::write_assist(s, "(signal) spectral slope");
}

void* slope_new(t_symbol*, t_clong argc, t_atom* argv) {
  auto* x = static_cast<t_slope*>(object_alloc(kiv::plugin.cls));
  if (!x) return nullptr;
  z_dsp_setup(&x->ob, 2);
  x->ob.z_misc = Z_NO_INPLACE;
  outlet_new(x, "signal");
  x->pfft = nullptr;
  kiv::process_box_args(x, argc, argv);
  return kiv::finish_new(&x->ob.z_ob);
}

void slope_free(t_slope* x) {
  z_dsp_free(&x->ob);
  kiv::splash_teardown(&x->ob.z_ob);
  if (x->scratch) sysmem_freeptr(x->scratch);
  if (x->scratch2) sysmem_freeptr(x->scratch2);
}

}  // namespace

KIV_EXPORT int main() {
  t_class* c = class_new("kiv.slope~", kiv::as_method(slope_new), kiv::as_method(slope_free),
                         sizeof(t_slope), nullptr, A_GIMME, 0);
  kiv::common_class_setup(c);
  class_dspinit(c);
  class_addmethod(c, kiv::as_method(slope_dsp64), "dsp64", A_CANT, 0);
  class_addmethod(c, kiv::as_method(slope_assist), "assist", A_CANT, 0);
  kiv::add_splash_attribute(c, offsetof(t_slope, splash));

  class_addattr(c, KIV_ATTR_OFFSET_NEW("mode", "long", t_slope, mode));
  class_attr_addattr_parse(c, "mode", "style", gensym("symbol"), 0, "enumindex");
  class_attr_addattr_parse(c, "mode", "enumvals", gensym("atom"), 0, "Linear Log");
  kiv::add_label(c, "mode", "Mode");

  kiv::intern_container_symbol();
  kiv::register_class(c);
  return 0;
}
