// The instance record of kiv.mel~, declared once for the plug-in and its
// tests.
#pragma once

#include <stddef.h>

#include "frame/frame.h"
#include "frame/max_api.h"

namespace kiv::bands::mel {

struct t_mel {
  t_pxobject ob;
  t_object* pfft;
  t_object* splash;
  t_int32 fft_size;
  t_int32 hop_size;  // spectral context; not read by this object
  t_int32 overlap;
  double sr;
  t_int32 input_mode;
  t_clong bands;        // "bands", 4 to 256
  double max_mel;       // mel value of half the sample rate
  double* edge_freqs;   // kTableSize edge frequencies in Hz
  t_int32* edge_bins;   // kTableSize edge bins
  double* band_values;  // the list store: kTableSize band sums
  double* band_norms;   // kTableSize band weights
  t_clock* clock;
  void* outlet;
  // The lock guards the four tables, table_bands and what the bank is built
  // from (sr, fft_size, max_mel).
  t_int32 table_bands;  // the bands the bank was built for, and of the values in the store
  t_systhread_mutex lock;
};

// The host's signal-object header first, then the own fields in this order.
static_assert(offsetof(t_mel, pfft) == sizeof(t_pxobject),
              "the first own field follows the host's header");
static_assert(kiv::frame::in_order({offsetof(t_mel, pfft), offsetof(t_mel, splash),
                                    offsetof(t_mel, fft_size), offsetof(t_mel, hop_size),
                                    offsetof(t_mel, overlap), offsetof(t_mel, sr),
                                    offsetof(t_mel, input_mode), offsetof(t_mel, bands),
                                    offsetof(t_mel, max_mel), offsetof(t_mel, edge_freqs),
                                    offsetof(t_mel, edge_bins), offsetof(t_mel, band_values),
                                    offsetof(t_mel, band_norms), offsetof(t_mel, clock),
                                    offsetof(t_mel, outlet), offsetof(t_mel, table_bands),
                                    offsetof(t_mel, lock)}),
              "the fields keep their order");

}  // namespace kiv::bands::mel
