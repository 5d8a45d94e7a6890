// kiv.mel~: the sums of every frame through a bank of "bands" triangular
// mel filters, sent as one list, lowest band first.
#include <stddef.h>

#include "frame.h"
#include "list_output.h"
#include "mel_kernel.h"
#include "mel_record.h"
#include "spectral_input.h"
#include "threads.h"

namespace {

using kiv::mel::kTableSize;

using kiv::mel::t_mel;

t_int32 current_bands(t_mel* x) { return kiv::mel::clamp_bands(kiv::load_shared(x->bands)); }

kiv::mel::FilterTable table(t_mel* x) {
  return {x->edge_freqs, x->edge_bins, x->band_values, x->band_norms};
}

// With the lock held.
void rebuild(t_mel* x) {
  x->table_bands = current_bands(x);
  kiv::mel::build(table(x), x->table_bands, x->sr, x->fft_size, x->max_mel);
}

// The frame goes through the bank under the lock, so that a bank being
// rebuilt for another setting is never read.
template <class BinValue>
void analyse(t_mel* x, t_int32 n, BinValue value) {
  {
    kiv::LockGuard guard(x->lock);
    kiv::mel::apply(table(x), x->table_bands, n, value, x->band_values);
  }
  kiv::list_output::arm(x->clock);
}

void mel_perform64(t_mel* x, t_object*, double** ins, t_clong, double**, t_clong, t_clong n,
                   t_clong, void*) {
  const double* in = ins[0];
  analyse(x, n, [in](t_int32 k) { return in[k]; });
}

void mel_reim_perform64(t_mel* x, t_object*, double** ins, t_clong, double**, t_clong, t_clong n,
                        t_clong, void*) {
  const double* re = ins[0];
  const double* im = ins[1];
  analyse(x, n, [re, im](t_int32 k) { return kiv::power(re[k], im[k]); });
}

// Sends "bands" values of one frame, copied under the lock. Bands that
// frame did not have ("bands" grew while audio was off) are sent as 0.
void mel_tick(t_mel* x) {
  t_atom atoms[kiv::mel::kMaxBands];
  t_int32 bands;
  {
    kiv::LockGuard guard(x->lock);
    bands = current_bands(x);
    const t_int32 filled = bands < x->table_bands ? bands : x->table_bands;
    kiv::list_output::set_floats(atoms, x->band_values, filled);
    for (t_int32 b = filled; b < bands; ++b) atom_setfloat(&atoms[b], 0.0);
  }
  kiv::list_output::send(x->outlet, bands, atoms);
}

void mel_dsp64(t_mel* x, t_object* dsp64, short* count, double samplerate, t_clong, t_clong) {
  if (!kiv::find_container(&x->pfft)) {
    x->input_mode = kiv::kNothingConnected;
    kiv::list_output::cancel(x->clock);
    return;
  }
  {
    kiv::LockGuard guard(x->lock);
    kiv::read_sizes(x->pfft, &x->fft_size, &x->hop_size, &x->overlap);
    x->sr = samplerate;
    x->max_mel = kiv::mel::mel(x->sr * 0.5);
    rebuild(x);
  }
  x->input_mode = kiv::input_mode_from(count);
  if (x->input_mode == kiv::kNothingConnected) {
    kiv::list_output::cancel(x->clock);
    return;
  }
  if (x->input_mode == kiv::kRealImag)
    kiv::add_perform(dsp64, &x->ob.z_ob, kiv::as_perform(mel_reim_perform64));
  else
    kiv::add_perform(dsp64, &x->ob.z_ob, kiv::as_perform(mel_perform64));
}

t_max_err mel_bands_set(t_mel* x, void*, t_clong argc, t_atom* argv) {
  if (argc == 0 || !argv) return MAX_ERR_NONE;
  const t_int32 bands = kiv::mel::clamp_bands(atom_getlong(argv));
  // The new count and the bank built for it are seen together, by frames
  // and by lists alike.
  kiv::LockGuard guard(x->lock);
  kiv::store_shared(x->bands, bands);
  if (sys_getdspstate()) rebuild(x);
  return MAX_ERR_NONE;
}

void mel_assist(t_mel* x, void*, t_clong direction, t_clong index, char* s) {
  kiv::assist_inlet(s, direction, index, x->input_mode, kiv::Wording::kLowerCase);
  if (direction != ASSIST_INLET) kiv::write_assist(s, "(list) Mel Coefficients");
}

void* mel_new(t_symbol*, t_clong argc, t_atom* argv) {
  auto* x = static_cast<t_mel*>(object_alloc(kiv::plugin.cls));
  if (!x) return nullptr;
  z_dsp_setup(&x->ob, 2);
  x->ob.z_misc = Z_NO_INPLACE;
  x->outlet = outlet_new(x, nullptr);
  x->bands = 24;
  x->pfft = nullptr;
  x->edge_freqs = static_cast<double*>(sysmem_newptr(kTableSize * sizeof(double)));
  x->edge_bins = static_cast<t_int32*>(sysmem_newptr(kTableSize * sizeof(t_int32)));
  x->band_values = static_cast<double*>(sysmem_newptr(kTableSize * sizeof(double)));
  x->band_norms = static_cast<double*>(sysmem_newptr(kTableSize * sizeof(double)));
  if (!x->edge_freqs || !x->edge_bins || !x->band_values || !x->band_norms) {
    object_free(x);
    return nullptr;
  }
  // Until the first set-up the bank is empty, so that a list sent after
  // "bands" grew never carries uninitialised values.
  kiv::mel::clear(table(x), kTableSize);
  x->table_bands = x->bands;
  if (!kiv::make_lock(&x->ob.z_ob, &x->lock)) return nullptr;
  x->clock = clock_new(x, kiv::as_method(mel_tick));
  kiv::process_box_args(x, argc, argv);
  return kiv::finish_new(&x->ob.z_ob);
}

void mel_free(t_mel* x) {
  z_dsp_free(&x->ob);
  kiv::splash_teardown(&x->ob.z_ob);
  object_free(x->clock);
  sysmem_freeptr(x->edge_freqs);
  sysmem_freeptr(x->edge_bins);
  sysmem_freeptr(x->band_values);
  sysmem_freeptr(x->band_norms);
  systhread_mutex_free(x->lock);
}

}  // namespace

KIV_EXPORT int main() {
  t_class* c = class_new("kiv.mel~", kiv::as_method(mel_new), kiv::as_method(mel_free),
                         sizeof(t_mel), nullptr, A_GIMME, 0);
  class_dspinit(c);
  kiv::common_class_setup(c);
  class_addmethod(c, kiv::as_method(mel_dsp64), "dsp64", A_CANT, 0);
  class_addmethod(c, kiv::as_method(mel_assist), "assist", A_CANT, 0);
  kiv::add_splash_attribute(c, offsetof(t_mel, splash));

  t_object* bands = KIV_ATTR_OFFSET_NEW("bands", "long", t_mel, bands);
  kiv::set_attr_setter(bands, kiv::as_method(mel_bands_set));
  class_addattr(c, bands);
  kiv::add_label(c, "bands", "Number of Mel Bands");

  kiv::intern_container_symbol();
  kiv::register_class(c);
  return 0;
}
