// The instance record of kiv.ampstats~, declared once for the plug-in and its
// tests.
#pragma once

#include <stddef.h>

#include "frame/frame.h"
#include "frame/max_api.h"

namespace kiv::spectral::ampstats {

struct t_ampstats {
  t_pxobject ob;
  t_object* pfft;  // the container bound at the last lookup; null outside one
  t_object* splash;
  t_int32 input_mode;
  char in_pfft;  // 1 if the last DSP set-up found a container
};

// The host's signal-object header first, then the own fields in this order.
static_assert(offsetof(t_ampstats, pfft) == sizeof(t_pxobject),
              "the first own field follows the host's header");
static_assert(kiv::frame::in_order({offsetof(t_ampstats, pfft), offsetof(t_ampstats, splash),
                                    offsetof(t_ampstats, input_mode),
                                    offsetof(t_ampstats, in_pfft)}),
              "the fields keep their order");

}  // namespace kiv::spectral::ampstats
