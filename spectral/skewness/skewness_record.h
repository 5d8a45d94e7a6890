// The instance record of kiv.skewness~, declared once for the plug-in and its
// tests.
#pragma once

#include <stddef.h>

#include "frame/frame.h"
#include "frame/max_api.h"

namespace kiv::spectral::skewness {

struct t_skewness {
  t_pxobject ob;
  t_object* pfft;
  t_object* splash;
  t_int32 fft_size;  // sizes scratch
  t_int32 hop_size;  // spectral context; not read by this object
  t_int32 overlap;
  double sr;
  double threshold;  // noise gate on the bin weights
  double* scratch;   // fft_size gated bin weights
  t_int32 input_mode;
};

// The host's signal-object header first, then the own fields in this order.
KIV_PIN_RECORD(t_skewness, t_pxobject, pfft, splash, fft_size, hop_size, overlap, sr, threshold,
               scratch, input_mode);

}  // namespace kiv::spectral::skewness
