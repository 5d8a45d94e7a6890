// The instance record of kiv.kurtosis~, declared once for the plug-in and its
// tests.
#pragma once

#include <stddef.h>

#include "frame.h"
#include "max_api.h"

namespace kiv::kurtosis {

struct t_kurtosis {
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
static_assert(offsetof(t_kurtosis, pfft) == sizeof(t_pxobject),
              "the first own field follows the host's header");
static_assert(kiv::in_order({offsetof(t_kurtosis, pfft), offsetof(t_kurtosis, splash),
                             offsetof(t_kurtosis, fft_size), offsetof(t_kurtosis, hop_size),
                             offsetof(t_kurtosis, overlap), offsetof(t_kurtosis, sr),
                             offsetof(t_kurtosis, input_mode), offsetof(t_kurtosis, threshold),
                             offsetof(t_kurtosis, scratch)}),
              "the fields keep their order");

}  // namespace kiv::kurtosis
