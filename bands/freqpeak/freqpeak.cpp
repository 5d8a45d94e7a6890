// kiv.freqpeak~: the spectral peaks of every frame, sent as the list
// "Freq1 Amp1 Freq2 Amp2..." of at most "peaks" pairs, lowest first.
#include <algorithm>

#include "bands/freqpeak/freqpeak_declaration.h"
#include "bands/freqpeak/freqpeak_kernel.h"
#include "bands/freqpeak/freqpeak_record.h"
#include "bands/list_output/list_output.h"
#include "frame/signal_object.h"

namespace kiv::bands::freqpeak {
namespace {

constexpr t_int32 kMaxPeaks = 256;

using frame::load_shared;
using frame::shared;
using frame::store_shared;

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
  const t_int32 slots = clamp_peaks(load_shared(x->peaks));
  const auto bins = static_cast<t_ptr_size>(std::max<t_int32>(x->fft_size, 0));
  auto* positions = reinterpret_cast<double*>(sysmem_newptr(bins * sizeof(double)));
  auto* heights = reinterpret_cast<double*>(sysmem_newptr(bins * sizeof(double)));
  auto* list =
      reinterpret_cast<t_atom*>(sysmem_newptr(static_cast<t_ptr_size>(2 * slots) * sizeof(t_atom)));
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

// Sends a copy of the store taken under the lock, so that the list is never
// read while a frame replaces or fills it, and never longer than the store.
void freqpeak_tick(t_freqpeak* x) {
  t_atom atoms[2 * kMaxPeaks];
  t_int32 count = 0;
  systhread_mutex_lock(x->lock);
  if (x->peak_list) {
    count = list_length(load_shared(x->autolength) != 0, x->found, x->peak_slots);
    std::copy(x->peak_list, x->peak_list + count, atoms);
  }
  systhread_mutex_unlock(x->lock);
  if (count > 0) list_output::send(x->outlet, count, atoms);
}

t_max_err freqpeak_peaks_set(t_freqpeak* x, void*, t_clong argc, t_atom* argv) {
  if (argc == 0 || !argv) return MAX_ERR_NONE;
  const t_int32 v = clamp_peaks(atom_getlong(argv));
  if (v != load_shared(x->peaks)) {
    store_shared(x->peaks, v);
    shared(x->realloc_pending).store(1);
  }
  return MAX_ERR_NONE;
}

constexpr auto kThreshold =
    frame::attribute<t_freqpeak>(kThresholdAttribute, KIV_FIELD(t_freqpeak, threshold));
constexpr auto kAutolength =
    frame::attribute<t_freqpeak>(kAutolengthAttribute, KIV_FIELD(t_freqpeak, autolength));
constexpr auto kPeaks = frame::attribute<t_freqpeak>(kPeaksAttribute, KIV_FIELD(t_freqpeak, peaks))
                            .set_by(freqpeak_peaks_set);

struct Freqpeak : list_output::ListObject<Freqpeak, t_freqpeak> {
  static constexpr const char* kClassName = freqpeak::kClassName;
  static constexpr frame::Wording kWording = frame::Wording::kCapitalised;
  static constexpr bool kDspInitFirst = true;
  static constexpr const char* kOutletText = "(list) Freq1 Amp1 Freq2 Amp2...";
  using Attributes = frame::Attributes<kThreshold, kAutolength, kPeaks>;

  static bool init(t_freqpeak* x) { return frame::make_lock(&x->ob.z_ob, &x->lock); }
  static void after_box_arguments(t_freqpeak* x) {
    x->clock = clock_new(x, frame::as_method(freqpeak_tick));
  }
  static void release(t_freqpeak* x) {
    object_free(x->clock);
    release_buffers(x);
    systhread_mutex_free(x->lock);
  }

  // Without input the buffers go; a list still pending is not cancelled.
  static void without_routine(t_freqpeak* x) { release_buffers(x); }
  // The buffers are made by the first frame.
  static t_perfroutine64 routine(t_freqpeak* x, t_int32 mode) {
    shared(x->analysis_off).store(0);
    shared(x->realloc_pending).store(1);
    return ListObject::routine(x, mode);
  }

  template <class Bins>
  static void analyse(t_freqpeak* x, t_int32 n, Bins bins) {
    const Factors f = factors(x->sr, n);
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
    const t_int32 count = scan(n, bins, {threshold, slots}, x->positions, x->heights);
    // A new store is all 0.
    store_peaks(count, std::min(x->found, slots), f, x->positions, x->heights,
                [x](t_int32 k, double v) { atom_setfloat(&x->peak_list[k], v); });
    x->found = count;
    systhread_mutex_unlock(x->lock);
    list_output::arm(x->clock);
  }
};

}  // namespace
}  // namespace kiv::bands::freqpeak

KIV_EXPORT int main() { return kiv::frame::signal_main<kiv::bands::freqpeak::Freqpeak>(); }
