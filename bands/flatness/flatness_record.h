// The instance record of kiv.flatness~, declared once for the plug-in and its
// tests.
#pragma once

#include <stddef.h>

#include "bands/flatness/flatness_kernel.h"
#include "frame/frame.h"
#include "frame/max_api.h"

namespace kiv::bands::flatness {

struct t_flatness {
  t_pxobject ob;
  t_object* pfft;
  t_object* splash;
  double freq[kMaxFrequencies];        // "freq": band boundaries in Hz
  t_int32 edge_bins[kMaxFrequencies];  // the bin of each boundary
  t_clong freq_count;                  // boundaries in use, 2 to 32 (the host's array count)
  t_atom band_atoms[kMaxFrequencies];  // the list store: flatness of band i in atom i
  // The spectral context follows the object's own data here, unlike in the
  // other signal objects.
  t_int32 input_mode;
  t_int32 fft_size;
  t_int32 hop_size;  // spectral context; not read by this object
  t_int32 overlap;
  double sr;
  t_int32 last_frame_length;  // a frame of another length rebuilds the edges
  t_clock* clock;
  void* outlet;
  // The lock guards freq, freq_count and edge_bins against a change while
  // a frame reads them, band_atoms and list_count, and what the edges are
  // built from (sr, fft_size, last_frame_length).
  t_int32 list_count;  // bands in the store, as the latest frame left it
  t_systhread_mutex lock;
};

// The host's signal-object header first, then the own fields in this order.
KIV_PIN_RECORD(t_flatness, t_pxobject, pfft, splash, freq, edge_bins, freq_count, band_atoms,
               input_mode, fft_size, hop_size, overlap, sr, last_frame_length, clock, outlet,
               list_count, lock);

}  // namespace kiv::bands::flatness
