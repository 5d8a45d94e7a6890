// The instance record of kiv.flux~, declared once for the plug-in and its
// tests.
#pragma once

#include <stddef.h>

#include "frame/frame.h"
#include "frame/max_api.h"

namespace kiv::spectral::flux {

struct t_flux {
  t_pxobject ob;
  t_object* pfft;
  t_object* splash;
  t_int32 fft_size;  // sizes the history
  t_int32 hop_size;  // spectral context; not read by this object
  t_int32 overlap;
  t_int32 input_mode;
  double* history;        // 16 slots of fft_size values
  t_clong frame;          // "frame": delay in frames, 1..16
  t_int32 frame_counter;  // the slot of the current frame; 0 from creation
  t_clong mode;           // "mode": 0 Peeters, 1 Positive, 2 Negative, else Euclidean
};

// The host's signal-object header first, then the own fields in this order.
KIV_PIN_RECORD(t_flux, t_pxobject, pfft, splash, fft_size, hop_size, overlap, input_mode, history,
               frame, frame_counter, mode);

}  // namespace kiv::spectral::flux
