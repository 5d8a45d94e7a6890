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
static_assert(offsetof(t_skewness, pfft) == sizeof(t_pxobject),
              "the first own field follows the host's header");
static_assert(kiv::frame::in_order({offsetof(t_skewness, pfft), offsetof(t_skewness, splash),
                                    offsetof(t_skewness, fft_size), offsetof(t_skewness, hop_size),
                                    offsetof(t_skewness, overlap), offsetof(t_skewness, sr),
                                    offsetof(t_skewness, threshold), offsetof(t_skewness, scratch),
                                    offsetof(t_skewness, input_mode)}),
              "the fields keep their order");

}  // namespace kiv::spectral::skewness
