// kiv.freqpeak~: the spectral peaks of every frame, sent as the list
// "Freq1 Amp1 Freq2 Amp2..." of at most "peaks" pairs, lowest first.
#include <stddef.h>

#include <algorithm>

#include "frame.h"
#include "freqpeak_kernel.h"
#include "freqpeak_record.h"
#include "list_output.h"
#include "spectral_input.h"
#include "threads.h"

namespace {

constexpr t_int32 kMaxPeaks = 256;

using kiv::freqpeak::t_freqpeak;

using kiv::load_shared;
using kiv::shared;
using kiv::store_shared;

// Frees the three buffers under the lock. A tick still pending finds no
// store and sends nothing.
void release_buffers(t_freqpeak* x) {
  systhread_mutex_lock(x->lock);
  sysmem_freeptr(x->positions);
  sysmem_freeptr(x->heights);
  sysmem_freeptr(x->peak_list);
  x->positions = nullptr;
  x->heights = nullptr;
  x->peak_list = nullptr;
  x->peak_slots = 0;
  systhread_mutex_unlock(x->lock);
}

// Allocates frame buffers for fft_size bins and a list store for the current
// "peaks", swaps them in under the lock and frees the old ones outside it.
// On a failed allocation the old buffers stay and false is returned.
bool reallocate(t_freqpeak* x) {
  const t_int32 slots = kiv::freqpeak::clamp_peaks(load_shared(x->peaks));
  const auto bins = static_cast<t_ptr_size>(std::max<t_int32>(x->fft_size, 0));
  auto* positions = static_cast<double*>(sysmem_newptr(bins * sizeof(double)));
  auto* heights = static_cast<double*>(sysmem_newptr(bins * sizeof(double)));
  auto* list =
      static_cast<t_atom*>(sysmem_newptr(static_cast<t_ptr_size>(2 * slots) * sizeof(t_atom)));
  if (!positions || !heights || !list) {
    sysmem_freeptr(positions);
    sysmem_freeptr(heights);
    sysmem_freeptr(list);
    return false;
  }
  for (t_int32 i = 0; i < 2 * slots; ++i) atom_setfloat(&list[i], 0.0);
  systhread_mutex_lock(x->lock);
  std::swap(x->positions, positions);
  std::swap(x->heights, heights);
  std::swap(x->peak_list, list);
  x->peak_slots = slots;
  systhread_mutex_unlock(x->lock);
  sysmem_freeptr(positions);
  sysmem_freeptr(heights);
  sysmem_freeptr(list);
  return true;
}

template <class BinValue>
void analyse(t_freqpeak* x, t_int32 n, BinValue value) {
  const kiv::freqpeak::Factors f = kiv::freqpeak::factors(x->sr, n);
  if (load_shared(x->analysis_off)) return;
  // Taking the request before reading "peaks" means a change made while
  // this allocation runs asks for another one.
  if (shared(x->realloc_pending).exchange(0) && !reallocate(x)) {
    shared(x->analysis_off).store(1);
    return;
  }
  systhread_mutex_lock(x->lock);
  if (!x->peak_list) {
    systhread_mutex_unlock(x->lock);
    return;
  }
  // The whole frame works with the "peaks" value its store was made for,
  // and with one threshold.
  const t_int32 slots = x->peak_slots;
  const double threshold = load_shared(x->threshold);
  const t_int32 count = kiv::freqpeak::scan(n, value, {threshold, slots}, x->positions, x->heights);
  for (t_int32 i = 0; i < count; ++i) {
    atom_setfloat(&x->peak_list[2 * i], f.hz_per_bin * x->positions[i]);
    atom_setfloat(&x->peak_list[2 * i + 1],
                  kiv::freqpeak::amplitude(x->heights[i], f.amplitude_scale));
  }
  // The frequency of an unused slot stays as an earlier frame left it, its
  // amplitude is 0. Past the slots the frame before filled (a new store is
  // all 0) the amplitudes are 0 already.
  const t_int32 filled_before = std::min(x->found, slots);
  for (t_int32 i = count; i < filled_before; ++i) atom_setfloat(&x->peak_list[2 * i + 1], 0.0);
  x->found = count;
  systhread_mutex_unlock(x->lock);
  kiv::list_output::arm(x->clock);
}

void freqpeak_perform64(t_freqpeak* x, t_object*, double** ins, t_clong, double**, t_clong,
                        t_clong n, t_clong, void*) {
  const double* in = ins[0];
  analyse(x, n, [in](t_int32 j) { return in[j]; });
}

void freqpeak_reim_perform64(t_freqpeak* x, t_object*, double** ins, t_clong, double**, t_clong,
                             t_clong n, t_clong, void*) {
  const double* re = ins[0];
  const double* im = ins[1];
  analyse(x, n, [re, im](t_int32 j) { return kiv::power(re[j], im[j]); });
}

// Sends a copy of the store taken under the lock, so that the list is never
// read while a frame replaces or fills it, and never longer than the store.
void freqpeak_tick(t_freqpeak* x) {
  t_atom atoms[2 * kMaxPeaks];
  t_int32 count = 0;
  systhread_mutex_lock(x->lock);
  if (x->peak_list) {
    const t_int32 stored = 2 * x->peak_slots;
    count = load_shared(x->autolength) && x->found != 0 ? std::min(2 * x->found, stored) : stored;
    std::copy(x->peak_list, x->peak_list + count, atoms);
  }
  systhread_mutex_unlock(x->lock);
  if (count > 0) kiv::list_output::send(x->outlet, count, atoms);
}

void freqpeak_dsp64(t_freqpeak* x, t_object* dsp64, short* count, double samplerate, t_clong,
                    t_clong) {
  if (!kiv::find_container(&x->pfft)) {
    x->input_mode = kiv::kNothingConnected;
    release_buffers(x);
    return;
  }
  kiv::read_sizes(x->pfft, &x->fft_size, &x->hop_size, &x->overlap);
  x->sr = samplerate;
  x->input_mode = kiv::input_mode_from(count);
  if (x->input_mode == kiv::kNothingConnected) {
    release_buffers(x);
    return;
  }
  shared(x->analysis_off).store(0);
  shared(x->realloc_pending).store(1);
  if (x->input_mode == kiv::kRealImag)
    kiv::add_perform(dsp64, &x->ob.z_ob, kiv::as_perform(freqpeak_reim_perform64));
  else
    kiv::add_perform(dsp64, &x->ob.z_ob, kiv::as_perform(freqpeak_perform64));
}

t_max_err freqpeak_peaks_set(t_freqpeak* x, void*, t_clong argc, t_atom* argv) {
  if (argc == 0 || !argv) return MAX_ERR_NONE;
  const t_int32 v = kiv::freqpeak::clamp_peaks(atom_getlong(argv));
  if (v != load_shared(x->peaks)) {
    store_shared(x->peaks, v);
    shared(x->realloc_pending).store(1);
  }
  return MAX_ERR_NONE;
}

void freqpeak_assist(t_freqpeak* x, void*, t_clong direction, t_clong index, char* s) {
  kiv::assist_inlet(s, direction, index, x->input_mode, kiv::Wording::kCapitalised);
  if (direction != ASSIST_INLET) kiv::write_assist(s, "(list) Freq1 Amp1 Freq2 Amp2...");
}

void* freqpeak_new(t_symbol*, t_clong argc, t_atom* argv) {
  auto* x = static_cast<t_freqpeak*>(object_alloc(kiv::plugin.cls));
  if (!x) return nullptr;
  z_dsp_setup(&x->ob, 2);
  x->ob.z_misc = Z_NO_INPLACE;
  x->outlet = outlet_new(x, nullptr);
  x->pfft = nullptr;
  x->autolength = 0;
  x->positions = nullptr;
  x->heights = nullptr;
  x->peak_list = nullptr;
  x->peaks = 32;
  x->threshold = 0.01;
  if (!kiv::make_lock(&x->ob.z_ob, &x->lock)) return nullptr;
  kiv::process_box_args(x, argc, argv);
  x->clock = clock_new(x, kiv::as_method(freqpeak_tick));
  return kiv::finish_new(&x->ob.z_ob);
}

void freqpeak_free(t_freqpeak* x) {
  z_dsp_free(&x->ob);
  kiv::splash_teardown(&x->ob.z_ob);
  object_free(x->clock);
  release_buffers(x);
  systhread_mutex_free(x->lock);
}

}  // namespace

KIV_EXPORT int main() {
  t_class* c = class_new("kiv.freqpeak~", kiv::as_method(freqpeak_new),
                         kiv::as_method(freqpeak_free), sizeof(t_freqpeak), nullptr, A_GIMME, 0);
  class_dspinit(c);
  kiv::common_class_setup(c);
  class_addmethod(c, kiv::as_method(freqpeak_dsp64), "dsp64", A_CANT, 0);
  class_addmethod(c, kiv::as_method(freqpeak_assist), "assist", A_CANT, 0);
  kiv::add_splash_attribute(c, offsetof(t_freqpeak, splash));

  class_addattr(c, KIV_ATTR_OFFSET_NEW("threshold", "float64", t_freqpeak, threshold));
  kiv::add_label(c, "threshold", "Noise Threshold");
  attr_addfilter_clip(class_attr_get(c, gensym("threshold")), 0.0, 0.0, 1, 0);

  class_addattr(c, KIV_ATTR_OFFSET_NEW("autolength", "char", t_freqpeak, autolength));
  kiv::add_label(c, "autolength", "Adapt Output List Length Automatically");
  class_attr_addattr_parse(c, "autolength", "style", gensym("symbol"), 0, "onoff");

  t_object* peaks = KIV_ATTR_OFFSET_NEW("peaks", "long", t_freqpeak, peaks);
  kiv::set_attr_setter(peaks, kiv::as_method(freqpeak_peaks_set));
  class_addattr(c, peaks);
  kiv::add_label(c, "peaks", "Number of Peaks");

  kiv::intern_container_symbol();
  kiv::register_class(c);
  return 0;
}
