// The instance record of kiv.bark~, declared once for the plug-in and its
// tests.
#pragma once

#include <stddef.h>

#include "bands/bark/bark_kernel.h"
#include "frame/frame.h"
#include "frame/max_api.h"

namespace kiv::bands::bark {

struct t_bark {
  t_pxobject ob;
  t_object* pfft;
  t_object* splash;
  t_int32 fft_size;  // spectral context; not read by this object
  t_int32 hop_size;
  t_int32 overlap;
  double sr;
  t_int32 input_mode;
  t_clock* clock;
  double band_sums[kBands];   // the sums of the frame being analysed
  t_atom band_atoms[kBands];  // the list store
  void* outlet;
  t_systhread_mutex lock;  // guards band_atoms
  // The band of each bin for frames of table_n bins at sr: made at DSP
  // set-up for frames of fft_size / 2 bins, remade in place when a frame of
  // another length comes. Host memory of table_capacity entries (the FFT
  // size, the longest frame); null when it could not be had, and the bands
  // are then computed with every frame. Only dsp64 and the perform routine
  // touch them, never at once.
  t_int32* bin_bands;
  t_int32 table_capacity;
  t_int32 table_n;
};

// The host's signal-object header first, then the own fields in this order.
KIV_PIN_RECORD(t_bark, t_pxobject, pfft, splash, fft_size, hop_size, overlap, sr, input_mode, clock,
               band_sums, band_atoms, outlet, lock, bin_bands, table_capacity, table_n);

}  // namespace kiv::bands::bark
