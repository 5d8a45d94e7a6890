// kiv.mel~: the sums of every frame through a bank of "bands" triangular
// mel filters, sent as one list, lowest band first.
#include "bands/list_output/list_output.h"
#include "bands/mel/mel_declaration.h"
#include "bands/mel/mel_kernel.h"
#include "bands/mel/mel_record.h"
#include "frame/signal_object.h"

namespace kiv::bands::mel {
namespace {

t_int32 current_bands(t_mel* x) { return clamp_bands(frame::load_shared(x->bands)); }

FilterTable table(t_mel* x) { return {x->edge_freqs, x->edge_bins, x->band_values, x->band_norms}; }

// With the lock held.
void rebuild(t_mel* x) {
  x->table_bands = current_bands(x);
  build(table(x), x->table_bands, x->sr, x->fft_size, x->max_mel);
}

// Sends "bands" values of one frame, copied under the lock. Bands that
// frame did not have ("bands" grew while audio was off) are sent as 0.
void mel_tick(t_mel* x) {
  t_atom atoms[kMaxBands];
  t_int32 bands;
  {
    frame::LockGuard guard(x->lock);
    bands = current_bands(x);
    const t_int32 filled = bands < x->table_bands ? bands : x->table_bands;
    list_output::set_floats(atoms, x->band_values, filled);
    for (t_int32 b = filled; b < bands; ++b) atom_setfloat(&atoms[b], 0.0);
  }
  list_output::send(x->outlet, bands, atoms);
}

t_max_err mel_bands_set(t_mel* x, void*, t_clong argc, t_atom* argv) {
  if (argc == 0 || !argv) return MAX_ERR_NONE;
  const t_int32 bands = clamp_bands(atom_getlong(argv));
  // The new count and the bank built for it are seen together, by frames
  // and by lists alike.
  frame::LockGuard guard(x->lock);
  frame::store_shared(x->bands, bands);
  if (sys_getdspstate()) rebuild(x);
  return MAX_ERR_NONE;
}

constexpr auto kBands =
    frame::attribute<t_mel>(kBandsAttribute, KIV_FIELD(t_mel, bands)).set_by(mel_bands_set);

struct Mel : list_output::ListObject<Mel, t_mel> {
  static constexpr const char* kClassName = mel::kClassName;
  static constexpr bool kDspInitFirst = true;
  static constexpr bool kSetUpUnderLock = true;
  static constexpr const char* kOutletText = "(list) Mel Coefficients";
  using Attributes = frame::Attributes<kBands>;

  // The four tables at their largest size, once.
  static bool init(t_mel* x) {
    x->edge_freqs = reinterpret_cast<double*>(sysmem_newptr(kTableSize * sizeof(double)));
    x->edge_bins = reinterpret_cast<t_int32*>(sysmem_newptr(kTableSize * sizeof(t_int32)));
    x->band_values = reinterpret_cast<double*>(sysmem_newptr(kTableSize * sizeof(double)));
    x->band_norms = reinterpret_cast<double*>(sysmem_newptr(kTableSize * sizeof(double)));
    if (!x->edge_freqs || !x->edge_bins || !x->band_values || !x->band_norms) {
      object_free(x);
      return false;
    }
    // Until the first set-up the bank is empty, so that a list sent after
    // "bands" grew never carries uninitialised values.
    clear(table(x), kTableSize);
    x->table_bands = x->bands;
    if (!frame::make_lock(&x->ob.z_ob, &x->lock)) return false;
    x->clock = clock_new(x, frame::as_method(mel_tick));
    return true;
  }
  static void release(t_mel* x) {
    object_free(x->clock);
    sysmem_freeptr(x->edge_freqs);
    sysmem_freeptr(x->edge_bins);
    sysmem_freeptr(x->band_values);
    sysmem_freeptr(x->band_norms);
    systhread_mutex_free(x->lock);
  }

  // The bank for the sample rate and FFT size just read.
  static void prepare(t_mel* x) {
    x->max_mel = mel(x->sr * 0.5);
    rebuild(x);
  }

  // The frame goes through the bank under the lock, so that a bank being
  // rebuilt for another setting is never read.
  template <class Bins>
  static void analyse(t_mel* x, t_int32 n, Bins bins) {
    {
      frame::LockGuard guard(x->lock);
      apply(table(x), x->table_bands, n, bins, x->band_values);
    }
    list_output::arm(x->clock);
  }
};

}  // namespace
}  // namespace kiv::bands::mel

KIV_EXPORT int main() { return kiv::frame::signal_main<kiv::bands::mel::Mel>(); }
