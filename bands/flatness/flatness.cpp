// kiv.flatness~: the spectral flatness of every band between consecutive
// frequencies of "freq", sent as one list per frame, lowest band first.
#include <stddef.h>

#include <algorithm>

#include "flatness_kernel.h"
#include "flatness_record.h"
#include "frame.h"
#include "list_output.h"
#include "spectral_input.h"
#include "threads.h"

namespace {

using kiv::flatness::kMaxFrequencies;

using kiv::flatness::t_flatness;

t_int32 boundaries(t_flatness* x) {
  return static_cast<t_int32>(
      std::clamp<t_clong>(kiv::load_shared(x->freq_count), 2, kMaxFrequencies));
}

// With the lock held.
void rebuild_edges(t_flatness* x) {
  const t_int32 count = boundaries(x);
  for (t_int32 i = 0; i < count; ++i)
    x->edge_bins[i] = kiv::flatness::edge_bin(kiv::load_shared(x->freq[i]), x->sr, x->fft_size,
                                              x->last_frame_length);
}

// The whole frame runs under the lock: its edges are those of one "freq"
// and of this frame's length, and the store holds this frame's bands only.
template <class BinValue>
void analyse(t_flatness* x, t_int32 n, BinValue value) {
  {
    kiv::LockGuard guard(x->lock);
    if (n != x->last_frame_length) {
      x->last_frame_length = n;
      rebuild_edges(x);
    }
    const t_int32 count = boundaries(x);
    const t_int32 top = std::max<t_int32>(n - 1, 0);
    for (t_int32 i = 0; i + 1 < count; ++i) {
      // Edges never reach past the frame, whatever "freq" was set while
      // audio was off.
      const t_int32 lo = std::clamp<t_int32>(x->edge_bins[i], 0, top);
      const t_int32 hi = std::clamp<t_int32>(x->edge_bins[i + 1], 0, top);
      // A frame without bins has only empty bands.
      const double flatness = n > 0 ? kiv::flatness::band_flatness(lo, hi, value) : 0.0;
      atom_setfloat(&x->band_atoms[i], flatness);
    }
    x->list_count = count - 1;
  }
  kiv::list_output::arm(x->clock);
}

void flatness_perform64(t_flatness* x, t_object*, double** ins, t_clong, double**, t_clong,
                        t_clong n, t_clong, void*) {
  const double* in = ins[0];
  analyse(x, n, [in](t_int32 k) { return in[k]; });
}

void flatness_reim_perform64(t_flatness* x, t_object*, double** ins, t_clong, double**, t_clong,
                             t_clong n, t_clong, void*) {
  const double* re = ins[0];
  const double* im = ins[1];
  analyse(x, n, [re, im](t_int32 k) { return kiv::magnitude(re[k], im[k]); });
}

// Sends one band per pair of boundaries, copied under the lock from the
// latest frame. Bands that frame did not have ("freq" grew since) are sent
// as 0.
void flatness_tick(t_flatness* x) {
  t_atom atoms[kMaxFrequencies];
  t_int32 count;
  {
    kiv::LockGuard guard(x->lock);
    count = boundaries(x) - 1;
    const t_int32 filled = std::min(count, x->list_count);
    std::copy(x->band_atoms, x->band_atoms + filled, atoms);
    for (t_int32 i = filled; i < count; ++i) atom_setfloat(&atoms[i], 0.0);
  }
  kiv::list_output::send(x->outlet, count, atoms);
}

void flatness_dsp64(t_flatness* x, t_object* dsp64, short* count, double samplerate, t_clong,
                    t_clong) {
  if (!kiv::find_container(&x->pfft)) {
    x->input_mode = kiv::kNothingConnected;
    kiv::list_output::cancel(x->clock);
    return;
  }
  {
    kiv::LockGuard guard(x->lock);
    kiv::read_sizes(x->pfft, &x->fft_size, &x->hop_size, &x->overlap);
    x->sr = samplerate;
    // A new sample rate or FFT size, or boundaries set while audio was off,
    // take effect from this set-up on.
    rebuild_edges(x);
  }
  x->input_mode = kiv::input_mode_from(count);
  if (x->input_mode == kiv::kNothingConnected) {
    kiv::list_output::cancel(x->clock);
    return;
  }
  if (x->input_mode == kiv::kRealImag)
    kiv::add_perform(dsp64, &x->ob.z_ob, kiv::as_perform(flatness_reim_perform64));
  else
    kiv::add_perform(dsp64, &x->ob.z_ob, kiv::as_perform(flatness_perform64));
}

// One value sets a single band from 0 Hz to half the sample rate of the
// latest set-up; two or more set the boundaries as given, the first 32 of
// them, neither sorted nor checked.
t_max_err flatness_freq_set(t_flatness* x, void*, t_clong argc, t_atom* argv) {
  if (argc == 0 || !argv) return MAX_ERR_NONE;
  kiv::LockGuard guard(x->lock);
  t_int32 count;
  if (argc == 1) {
    kiv::store_shared(x->freq[0], 0.0);
    kiv::store_shared(x->freq[1], x->sr * 0.5);
    count = 2;
  } else {
    count = std::min<t_int32>(argc, kMaxFrequencies);
    for (t_int32 i = 0; i < count; ++i) kiv::store_shared(x->freq[i], atom_getfloat(&argv[i]));
  }
  kiv::store_shared(x->freq_count, count);
  if (sys_getdspstate()) rebuild_edges(x);
  return MAX_ERR_NONE;
}

void flatness_assist(t_flatness* x, void*, t_clong direction, t_clong index, char* s) {
  kiv::assist_inlet(s, direction, index, x->input_mode, kiv::Wording::kCapitalised);
  if (direction != ASSIST_INLET && index == 0) kiv::write_assist(s, "(signal) Spectral Flatness");
}

void* flatness_new(t_symbol*, t_clong, t_atom*) {
  auto* x = static_cast<t_flatness*>(object_alloc(kiv::plugin.cls));
  if (!x) return nullptr;
  z_dsp_setup(&x->ob, 2);
  x->ob.z_misc = Z_NO_INPLACE;
  x->outlet = outlet_new(x, nullptr);
  x->pfft = nullptr;
  x->clock = clock_new(x, kiv::as_method(flatness_tick));
  if (!kiv::make_lock(&x->ob.z_ob, &x->lock)) return nullptr;
  const double defaults[] = {250.0, 500.0, 1000.0, 2000.0, 4000.0};
  std::copy(std::begin(defaults), std::end(defaults), x->freq);
  x->last_frame_length = 0;
  x->freq_count = 5;
  for (t_atom& a : x->band_atoms) atom_setfloat(&a, 0.0);
  return kiv::finish_new(&x->ob.z_ob);
}

void flatness_free(t_flatness* x) {
  z_dsp_free(&x->ob);
  kiv::splash_teardown(&x->ob.z_ob);
  object_free(x->clock);
  systhread_mutex_free(x->lock);
}

}  // namespace

KIV_EXPORT int main() {
  t_class* c = class_new("kiv.flatness~", kiv::as_method(flatness_new),
                         kiv::as_method(flatness_free), sizeof(t_flatness), nullptr, A_GIMME, 0);
  kiv::common_class_setup(c);
  class_dspinit(c);
  class_addmethod(c, kiv::as_method(flatness_dsp64), "dsp64", A_CANT, 0);
  class_addmethod(c, kiv::as_method(flatness_assist), "assist", A_CANT, 0);
  kiv::add_splash_attribute(c, offsetof(t_flatness, splash));

  t_object* freq =
      KIV_ATTR_OFFSET_ARRAY_NEW("freq", "float64", kMaxFrequencies, t_flatness, freq, freq_count);
  kiv::set_attr_setter(freq, kiv::as_method(flatness_freq_set));
  class_addattr(c, freq);
  kiv::add_label(c, "freq", "Frequencies");

  kiv::intern_container_symbol();
  kiv::register_class(c);
  return 0;
}
