// kiv.bark~: the spectrum of every frame summed in the 25 Bark bands, sent
// as one list, lowest band first.
#include <algorithm>

#include "bands/bark/bark_declaration.h"
#include "bands/bark/bark_kernel.h"
#include "bands/bark/bark_record.h"
#include "bands/list_output/list_output.h"
#include "frame/signal_object.h"

namespace kiv::bands::bark {
namespace {

// The bands of the bins of a frame of n bins, or null to compute them on the
// way.
const t_int32* bands_for(t_bark* x, t_int32 n) {
  if (n != x->table_n) {
    if (!x->bin_bands || n > x->table_capacity || n < 0) return nullptr;
    bin_bands(x->sr, n, x->bin_bands);
    x->table_n = n;
  }
  return x->bin_bands;
}

template <class BinValue>
void sum_frame(t_bark* x, t_int32 n, BinValue value) {
  if (const t_int32* bands = bands_for(x, n))
    sum_bands(bands, n, value, x->band_sums);
  else
    sum_bands(x->sr, n, value, x->band_sums);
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
    x->bin_bands = reinterpret_cast<t_int32*>(
        sysmem_newptr(static_cast<t_ptr_size>(x->fft_size) * sizeof(t_int32)));
    if (!x->bin_bands) return;
    x->table_capacity = x->fft_size;
  }
  x->table_n = -1;
  bands_for(x, x->fft_size / 2);
}

// Sends a copy of the store taken under the lock: never half a frame.
void bark_tick(t_bark* x) {
  t_atom atoms[kBands];
  {
    frame::LockGuard guard(x->lock);
    std::copy(x->band_atoms, x->band_atoms + kBands, atoms);
  }
  list_output::send(x->outlet, kBands, atoms);
}

struct Bark : list_output::ListObject<Bark, t_bark> {
  static constexpr const char* kClassName = bark::kClassName;
  static constexpr frame::Wording kWording = frame::Wording::kCapitalised;
  static constexpr bool kBoxArguments = false;
  static constexpr const char* kOutletText = "(list) Bark Coefficients";
  using RealImagBins = frame::MagnitudeBins;

  static bool init(t_bark* x) {
    x->clock = clock_new(x, frame::as_method(bark_tick));
    return frame::make_lock(&x->ob.z_ob, &x->lock);
  }
  static void release(t_bark* x) {
    object_free(x->clock);
    systhread_mutex_free(x->lock);
    release_table(x);
  }

  static void without_routine(t_bark* x) {
    release_table(x);
    list_output::cancel(x->clock);
  }
  // Amplitude input may be negative: a band sum not above 0 is reported as
  // 0. Magnitudes are summed as they are.
  template <class Bins>
  static void analyse(t_bark* x, t_int32 n, Bins bins) {
    sum_frame(x, n, bins);
    {
      frame::LockGuard guard(x->lock);
      if constexpr (Bins::kAmplitudes) {
        for (t_int32 b = 0; b < kBands; ++b)
          atom_setfloat(&x->band_atoms[b], x->band_sums[b] > 0.0 ? x->band_sums[b] : 0.0);
      } else {
        list_output::set_floats(x->band_atoms, x->band_sums, kBands);
      }
    }
    list_output::arm(x->clock);
  }
  // The bands of the bins, once there is input.
  static void after_set_up(t_bark* x) {
    if (x->input_mode != frame::kNothingConnected) make_table(x);
  }
};

}  // namespace
}  // namespace kiv::bands::bark

KIV_EXPORT int main() { return kiv::frame::signal_main<kiv::bands::bark::Bark>(); }
