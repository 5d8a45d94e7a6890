// The instance record of kiv.freqpeak~, declared once for the plug-in and its
// tests.
#pragma once

#include <stddef.h>

#include "frame/frame.h"
#include "frame/max_api.h"

namespace kiv::bands::freqpeak {

struct t_freqpeak {
  t_pxobject ob;
  t_object* pfft;
  t_object* splash;
  t_int32 fft_size;  // sizes the frame buffers
  t_int32 hop_size;  // spectral context; not read by this object
  t_int32 overlap;
  double sr;
  t_clock* clock;
  t_int32 input_mode;
  char realloc_pending;  // the buffers are allocated anew before the next frame
  t_clong peaks;         // "peaks", 4 to 256
  double* positions;     // fft_size fractional bin positions of the latest peaks
  double* heights;       // fft_size interpolated heights, same order
  double threshold;      // "threshold"
  char autolength;       // "autolength"
  t_atom* peak_list;     // the list store: 2 * peak_slots atoms, frequency then amplitude
  t_int32 found;         // peaks accepted in the latest frame; no later slot has an amplitude
  void* outlet;
  t_systhread_mutex lock;  // guards the three buffers, peak_slots and found
  t_int32 peak_slots;      // the "peaks" value peak_list was allocated for; 0 without a store
  char analysis_off;       // an allocation failed: nothing is analysed until the next set-up
};

// The host's signal-object header first, then the own fields in this order.
KIV_PIN_RECORD(t_freqpeak, t_pxobject, pfft, splash, fft_size, hop_size, overlap, sr, clock,
               input_mode, realloc_pending, peaks, positions, heights, threshold, autolength,
               peak_list, found, outlet, lock, peak_slots, analysis_off);

}  // namespace kiv::bands::freqpeak
