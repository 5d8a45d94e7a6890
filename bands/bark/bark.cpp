// kiv.bark~: the spectrum of every frame summed in the 25 Bark bands, sent
// as one list, lowest band first.
#include <stddef.h>

#include <algorithm>

#include "bark_kernel.h"
#include "bark_record.h"
#include "frame.h"
#include "list_output.h"
#include "spectral_input.h"
#include "threads.h"

namespace {

using kiv::bark::kBands;

using kiv::bark::t_bark;

// The bands of the bins of a frame of n bins, or null to compute them on the
// way.
const t_int32* bands_for(t_bark* x, t_int32 n) {
  if (n != x->table_n) {
    if (!x->bin_bands || n > x->table_capacity || n < 0) return nullptr;
    kiv::bark::bin_bands(x->sr, n, x->bin_bands);
    x->table_n = n;
  }
  return x->bin_bands;
}

template <class BinValue>
void sum_frame(t_bark* x, t_int32 n, BinValue value) {
  if (const t_int32* bands = bands_for(x, n))
    kiv::bark::sum_bands(bands, n, value, x->band_sums);
  else
    kiv::bark::sum_bands(x->sr, n, value, x->band_sums);
}

void release_table(t_bark* x) {
  sysmem_freeptr(x->bin_bands);
  x->bin_bands = nullptr;
  x->table_capacity = 0;
  x->table_n = -1;
}

// DSP set-up: a table for the FFT size, filled for frames of half of it.
void make_table(t_bark* x) {
  if (x->fft_size != x->table_capacity || !x->bin_bands) {
    release_table(x);
    if (x->fft_size <= 0) return;
    x->bin_bands = static_cast<t_int32*>(
        sysmem_newptr(static_cast<t_ptr_size>(x->fft_size) * sizeof(t_int32)));
    if (!x->bin_bands) return;
    x->table_capacity = x->fft_size;
  }
  x->table_n = -1;
  bands_for(x, x->fft_size / 2);
}

// Amplitude input may be negative: a band sum not above 0 is reported as 0.
void bark_perform64(t_bark* x, t_object*, double** ins, t_clong, double**, t_clong, t_clong n,
                    t_clong, void*) {
  const double* in = ins[0];
  sum_frame(x, n, [in](t_int32 k) { return in[k]; });
  {
    kiv::LockGuard guard(x->lock);
    for (t_int32 b = 0; b < kBands; ++b)
      atom_setfloat(&x->band_atoms[b], x->band_sums[b] > 0.0 ? x->band_sums[b] : 0.0);
  }
  kiv::list_output::arm(x->clock);
}

void bark_reim_perform64(t_bark* x, t_object*, double** ins, t_clong, double**, t_clong, t_clong n,
                         t_clong, void*) {
  const double* re = ins[0];
  const double* im = ins[1];
  sum_frame(x, n, [re, im](t_int32 k) { return kiv::magnitude(re[k], im[k]); });
  {
    kiv::LockGuard guard(x->lock);
    kiv::list_output::set_floats(x->band_atoms, x->band_sums, kBands);
  }
  kiv::list_output::arm(x->clock);
}

// Sends a copy of the store taken under the lock: never half a frame.
void bark_tick(t_bark* x) {
  t_atom atoms[kBands];
  {
    kiv::LockGuard guard(x->lock);
    std::copy(x->band_atoms, x->band_atoms + kBands, atoms);
  }
  kiv::list_output::send(x->outlet, kBands, atoms);
}

void bark_dsp64(t_bark* x, t_object* dsp64, short* count, double samplerate, t_clong, t_clong) {
  if (!kiv::find_container(&x->pfft)) {
    x->input_mode = kiv::kNothingConnected;
    release_table(x);
    kiv::list_output::cancel(x->clock);
    return;
  }
  kiv::read_sizes(x->pfft, &x->fft_size, &x->hop_size, &x->overlap);
  x->sr = samplerate;
  x->input_mode = kiv::input_mode_from(count);
  if (x->input_mode == kiv::kNothingConnected) {
    release_table(x);
    kiv::list_output::cancel(x->clock);
    return;
  }
  if (x->input_mode == kiv::kRealImag)
    kiv::add_perform(dsp64, &x->ob.z_ob, kiv::as_perform(bark_reim_perform64));
  else
    kiv::add_perform(dsp64, &x->ob.z_ob, kiv::as_perform(bark_perform64));
  make_table(x);
}

void bark_assist(t_bark* x, void*, t_clong direction, t_clong index, char* s) {
  kiv::assist_inlet(s, direction, index, x->input_mode, kiv::Wording::kCapitalised);
  if (direction != ASSIST_INLET) kiv::write_assist(s, "(list) Bark Coefficients");
}

void* bark_new(t_symbol*, t_clong, t_atom*) {
  auto* x = static_cast<t_bark*>(object_alloc(kiv::plugin.cls));
  if (!x) return nullptr;
  z_dsp_setup(&x->ob, 2);
  x->ob.z_misc = Z_NO_INPLACE;
  x->outlet = outlet_new(x, nullptr);
  x->pfft = nullptr;
  x->clock = clock_new(x, kiv::as_method(bark_tick));
  if (!kiv::make_lock(&x->ob.z_ob, &x->lock)) return nullptr;
  return kiv::finish_new(&x->ob.z_ob);
}

void bark_free(t_bark* x) {
  z_dsp_free(&x->ob);
  kiv::splash_teardown(&x->ob.z_ob);
  object_free(x->clock);
  systhread_mutex_free(x->lock);
  release_table(x);
}

}  // namespace

KIV_EXPORT int main() {
  t_class* c = class_new("kiv.bark~", kiv::as_method(bark_new), kiv::as_method(bark_free),
                         sizeof(t_bark), nullptr, A_GIMME, 0);
  kiv::common_class_setup(c);
  class_dspinit(c);
  class_addmethod(c, kiv::as_method(bark_dsp64), "dsp64", A_CANT, 0);
  class_addmethod(c, kiv::as_method(bark_assist), "assist", A_CANT, 0);
  kiv::add_splash_attribute(c, offsetof(t_bark, splash));
  kiv::intern_container_symbol();
  kiv::register_class(c);
  return 0;
}
