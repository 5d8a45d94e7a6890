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
static_assert(offsetof(t_bark, pfft) == sizeof(t_pxobject),
              "the first own field follows the host's header");
static_assert(kiv::frame::in_order({offsetof(t_bark, pfft), offsetof(t_bark, splash),
                                    offsetof(t_bark, fft_size), offsetof(t_bark, hop_size),
                                    offsetof(t_bark, overlap), offsetof(t_bark, sr),
                                    offsetof(t_bark, input_mode), offsetof(t_bark, clock),
                                    offsetof(t_bark, band_sums), offsetof(t_bark, band_atoms),
                                    offsetof(t_bark, outlet), offsetof(t_bark, lock),
                                    offsetof(t_bark, bin_bands), offsetof(t_bark, table_capacity),
                                    offsetof(t_bark, table_n)}),
              "the fields keep their order");

}  // namespace kiv::bands::bark
