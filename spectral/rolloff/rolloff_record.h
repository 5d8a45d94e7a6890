// The instance record of kiv.rolloff~, declared once for the plug-in and its
// tests.
#pragma once

#include <stddef.h>

#include "frame/frame.h"
#include "frame/max_api.h"

namespace kiv::spectral::rolloff {

struct t_rolloff {
  t_pxobject ob;
  t_object* pfft;
  t_object* splash;
  t_int32 fft_size;  // sizes frame_copy
  t_int32 hop_size;
  t_int32 overlap;  // divides the found bin
  double sr;
  t_int32 input_mode;
  double* frame_copy;  // the bin quantities of the frame being analysed
  double rolloff;      // "rolloff": fraction of the total, 0..1
};

// The host's signal-object header first, then the own fields in this order.
KIV_PIN_RECORD(t_rolloff, t_pxobject, pfft, splash, fft_size, hop_size, overlap, sr, input_mode,
               frame_copy, rolloff);

}  // namespace kiv::spectral::rolloff
