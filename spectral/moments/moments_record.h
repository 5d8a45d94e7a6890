// The record of kiv.spread~ and kiv.kurtosis~, which keep the same fields
// in the same order (kiv.skewness~ keeps input_mode last, in a record of its
// own), declared once for the plug-ins and their tests.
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
static_assert(offsetof(t_moments, pfft) == sizeof(t_pxobject),
              "the first own field follows the host's header");
static_assert(kiv::frame::in_order({offsetof(t_moments, pfft), offsetof(t_moments, splash),
                                    offsetof(t_moments, fft_size), offsetof(t_moments, hop_size),
                                    offsetof(t_moments, overlap), offsetof(t_moments, sr),
                                    offsetof(t_moments, input_mode), offsetof(t_moments, threshold),
                                    offsetof(t_moments, scratch)}),
              "the fields keep their order");

}  // namespace kiv::spectral::moments
