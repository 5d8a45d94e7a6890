// The instance record of kiv.spread~, declared once for the plug-in and its
// tests.
#pragma once

#include <stddef.h>

#include "frame.h"
#include "max_api.h"

namespace kiv::spread {

struct t_spread {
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
static_assert(offsetof(t_spread, pfft) == sizeof(t_pxobject),
              "the first own field follows the host's header");
static_assert(kiv::in_order({offsetof(t_spread, pfft), offsetof(t_spread, splash),
                             offsetof(t_spread, fft_size), offsetof(t_spread, hop_size),
                             offsetof(t_spread, overlap), offsetof(t_spread, sr),
                             offsetof(t_spread, input_mode), offsetof(t_spread, threshold),
                             offsetof(t_spread, scratch)}),
              "the fields keep their order");

}  // namespace kiv::spread
