// kiv.flatness~: the spectral flatness of every band between consecutive
// frequencies of "freq", sent as one list per frame, lowest band first.
#include <algorithm>

#include "bands/flatness/flatness_declaration.h"
#include "bands/flatness/flatness_kernel.h"
#include "bands/flatness/flatness_record.h"
#include "bands/list_output/list_output.h"
#include "frame/signal_object.h"

namespace kiv::bands::flatness {
namespace {

t_int32 boundaries(t_flatness* x) {
  return static_cast<t_int32>(
      std::clamp<t_clong>(frame::load_shared(x->freq_count), 2, kMaxFrequencies));
}

// With the lock held.
void rebuild_edges(t_flatness* x) {
  const t_int32 count = boundaries(x);
  for (t_int32 i = 0; i < count; ++i)
    x->edge_bins[i] =
        edge_bin(frame::load_shared(x->freq[i]), x->sr, x->fft_size, x->last_frame_length);
}

// Sends one band per pair of boundaries, copied under the lock from the
// latest frame. Bands that frame did not have ("freq" grew since) are sent
// as 0.
void flatness_tick(t_flatness* x) {
  t_atom atoms[kMaxFrequencies];
  t_int32 count;
  {
    frame::LockGuard guard(x->lock);
    count = boundaries(x) - 1;
    const t_int32 filled = std::min(count, x->list_count);
    std::copy(x->band_atoms, x->band_atoms + filled, atoms);
    for (t_int32 i = filled; i < count; ++i) atom_setfloat(&atoms[i], 0.0);
  }
  list_output::send(x->outlet, count, atoms);
}

// One value sets a single band from 0 Hz to half the sample rate of the
// latest set-up; two or more set the boundaries as given, the first 32 of
// them, neither sorted nor checked.
t_max_err flatness_freq_set(t_flatness* x, void*, t_clong argc, t_atom* argv) {
  if (argc == 0 || !argv) return MAX_ERR_NONE;
  frame::LockGuard guard(x->lock);
  t_int32 count;
  if (argc == 1) {
    frame::store_shared(x->freq[0], 0.0);
    frame::store_shared(x->freq[1], x->sr * 0.5);
    count = 2;
  } else {
    count = std::min<t_int32>(argc, kMaxFrequencies);
    for (t_int32 i = 0; i < count; ++i) frame::store_shared(x->freq[i], atom_getfloat(&argv[i]));
  }
  frame::store_shared(x->freq_count, count);
  if (sys_getdspstate()) rebuild_edges(x);
  return MAX_ERR_NONE;
}

constexpr auto kFreq =
    frame::attribute<t_flatness>(kFreqAttribute, KIV_ARRAY_FIELD(t_flatness, freq, freq_count))
        .set_by(flatness_freq_set);
static_assert(kFreq.field.max_count == kFreqAttribute.max_count);

struct Flatness : list_output::ListObject<Flatness, t_flatness> {
  static constexpr const char* kClassName = flatness::kClassName;
  static constexpr frame::Wording kWording = frame::Wording::kCapitalised;
  static constexpr bool kBoxArguments = false;
  static constexpr bool kSetUpUnderLock = true;
  // Kept on purpose: a signal object's text for the list outlet, and for
  // outlet 0 alone, as the object's description gives it
  // (ListOutputTest.AssistTextsFollowTheInputMode pins it).
  static constexpr const char* kOutletText = "(signal) Spectral Flatness";
  static constexpr bool kOutletTextForEvery = false;
  using RealImagBins = frame::MagnitudeBins;
  using Attributes = frame::Attributes<kFreq>;

  static bool init(t_flatness* x) {
    x->clock = clock_new(x, frame::as_method(flatness_tick));
    if (!frame::make_lock(&x->ob.z_ob, &x->lock)) return false;
    for (t_atom& a : x->band_atoms) atom_setfloat(&a, 0.0);
    return true;
  }
  static void release(t_flatness* x) {
    object_free(x->clock);
    systhread_mutex_free(x->lock);
  }

  // A new sample rate or FFT size, or boundaries set while audio was off,
  // take effect from this set-up on.
  static void prepare(t_flatness* x) { rebuild_edges(x); }

  // The whole frame runs under the lock: its edges are those of one "freq"
  // and of this frame's length, and the store holds this frame's bands only.
  template <class Bins>
  static void analyse(t_flatness* x, t_int32 n, Bins bins) {
    {
      frame::LockGuard guard(x->lock);
      if (n != x->last_frame_length) {
        x->last_frame_length = n;
        rebuild_edges(x);
      }
      const t_int32 count = boundaries(x);
      band_flatnesses(x->edge_bins, count, n, bins,
                      [x](t_int32 i, double v) { atom_setfloat(&x->band_atoms[i], v); });
      x->list_count = count - 1;
    }
    list_output::arm(x->clock);
  }
};

}  // namespace
}  // namespace kiv::bands::flatness

KIV_EXPORT int main() { return kiv::frame::signal_main<kiv::bands::flatness::Flatness>(); }
