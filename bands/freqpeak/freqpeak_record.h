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
static_assert(offsetof(t_freqpeak, pfft) == sizeof(t_pxobject),
              "the first own field follows the host's header");
static_assert(kiv::frame::in_order({offsetof(t_freqpeak, pfft),
                                    offsetof(t_freqpeak, splash),
                                    offsetof(t_freqpeak, fft_size),
                                    offsetof(t_freqpeak, hop_size),
                                    offsetof(t_freqpeak, overlap),
                                    offsetof(t_freqpeak, sr),
                                    offsetof(t_freqpeak, clock),
                                    offsetof(t_freqpeak, input_mode),
                                    offsetof(t_freqpeak, realloc_pending),
                                    offsetof(t_freqpeak, peaks),
                                    offsetof(t_freqpeak, positions),
                                    offsetof(t_freqpeak, heights),
                                    offsetof(t_freqpeak, threshold),
                                    offsetof(t_freqpeak, autolength),
                                    offsetof(t_freqpeak, peak_list),
                                    offsetof(t_freqpeak, found),
                                    offsetof(t_freqpeak, outlet),
                                    offsetof(t_freqpeak, lock),
                                    offsetof(t_freqpeak, peak_slots),
                                    offsetof(t_freqpeak, analysis_off)}),
              "the fields keep their order");

}  // namespace kiv::bands::freqpeak
