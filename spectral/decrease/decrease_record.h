// The instance record of kiv.decrease~, declared once for the plug-in and its
// tests.
#pragma once

#include <stddef.h>

#include "frame/frame.h"
#include "frame/max_api.h"

namespace kiv::spectral::decrease {

struct t_decrease {
  t_pxobject ob;
  t_object* pfft;
  t_object* splash;
  t_int32 fft_size;
  t_int32 hop_size;
  t_int32 overlap;  // spectral context; not read by this object
  double* scratch;  // the bin weights of the frame, from the reference bin up
  t_clong binmin;   // "binmin": the reference bin
  t_int32 input_mode;
};

// The host's signal-object header first, then the own fields in this order.
KIV_PIN_RECORD(t_decrease, t_pxobject, pfft, splash, fft_size, hop_size, overlap, scratch, binmin,
               input_mode);

}  // namespace kiv::spectral::decrease
