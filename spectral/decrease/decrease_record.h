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
static_assert(offsetof(t_decrease, pfft) == sizeof(t_pxobject),
              "the first own field follows the host's header");
static_assert(kiv::frame::in_order({offsetof(t_decrease, pfft), offsetof(t_decrease, splash),
                                    offsetof(t_decrease, fft_size), offsetof(t_decrease, hop_size),
                                    offsetof(t_decrease, overlap), offsetof(t_decrease, scratch),
                                    offsetof(t_decrease, binmin),
                                    offsetof(t_decrease, input_mode)}),
              "the fields keep their order");

}  // namespace kiv::spectral::decrease
