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
static_assert(offsetof(t_rolloff, pfft) == sizeof(t_pxobject),
              "the first own field follows the host's header");
static_assert(kiv::frame::in_order({offsetof(t_rolloff, pfft), offsetof(t_rolloff, splash),
                                    offsetof(t_rolloff, fft_size), offsetof(t_rolloff, hop_size),
                                    offsetof(t_rolloff, overlap), offsetof(t_rolloff, sr),
                                    offsetof(t_rolloff, input_mode),
                                    offsetof(t_rolloff, frame_copy), offsetof(t_rolloff, rolloff)}),
              "the fields keep their order");

}  // namespace kiv::spectral::rolloff
