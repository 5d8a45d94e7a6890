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
KIV_PIN_RECORD(t_mel, t_pxobject, pfft, splash, fft_size, hop_size, overlap, sr, input_mode, bands,
               max_mel, edge_freqs, edge_bins, band_values, band_norms, clock, outlet, table_bands,
               lock);

}  // namespace kiv::bands::mel
