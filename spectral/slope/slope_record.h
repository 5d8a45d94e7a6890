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
static_assert(offsetof(t_slope, pfft) == sizeof(t_pxobject),
              "the first own field follows the host's header");
static_assert(kiv::frame::in_order({offsetof(t_slope, pfft), offsetof(t_slope, splash),
                                    offsetof(t_slope, fft_size), offsetof(t_slope, hop_size),
                                    offsetof(t_slope, overlap), offsetof(t_slope, sr),
                                    offsetof(t_slope, input_mode), offsetof(t_slope, mode),
                                    offsetof(t_slope, scratch), offsetof(t_slope, scratch2)}),
              "the fields keep their order");

}  // namespace kiv::spectral::slope
