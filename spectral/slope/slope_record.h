// The instance record of kiv.slope~, declared once for the plug-in and its
// tests.
#pragma once

#include <stddef.h>

#include "frame/frame.h"
#include "frame/max_api.h"

namespace kiv::spectral::slope {

struct t_slope {
  t_pxobject ob;
  t_object* pfft;
  t_object* splash;
  t_int32 fft_size;  // sizes the two arrays
  t_int32 hop_size;  // spectral context; not read by this object
  t_int32 overlap;
  double sr;
  t_int32 input_mode;
  t_clong mode;     // "mode": 0 Linear, any other value Log
  double* scratch;  // the bin values of the frame being fitted
  double* scratch2;
};

// The host's signal-object header first, then the own fields in this order.
KIV_PIN_RECORD(t_slope, t_pxobject, pfft, splash, fft_size, hop_size, overlap, sr, input_mode, mode,
               scratch, scratch2);

}  // namespace kiv::spectral::slope
