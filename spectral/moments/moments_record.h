// The record of kiv.spread~, kiv.kurtosis~ and kiv.centroid~, which keep the
// same fields in the same order (kiv.skewness~ keeps input_mode last, in a
// record of its own), declared once for the plug-ins and their tests.
#pragma once

#include <stddef.h>

#include "frame/frame.h"
#include "frame/max_api.h"

namespace kiv::spectral::moments {

struct t_moments {
  t_pxobject ob;
  t_object* pfft;
  t_object* splash;
  t_int32 fft_size;  // sizes scratch
  t_int32 hop_size;  // spectral context; not read by this object
  t_int32 overlap;
  double sr;
  t_int32 input_mode;
  double threshold;  // noise gate on the bin weights
  double* scratch;   // fft_size gated bin weights
};

// The host's signal-object header first, then the own fields in this order.
KIV_PIN_RECORD(t_moments, t_pxobject, pfft, splash, fft_size, hop_size, overlap, sr, input_mode,
               threshold, scratch);

}  // namespace kiv::spectral::moments
