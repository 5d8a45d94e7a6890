// The instance record of kiv.ampstats~, declared once for the plug-in and its
// tests.
#pragma once

#include <stddef.h>

#include "frame/frame.h"
#include "frame/max_api.h"

namespace kiv::spectral::ampstats {

struct t_ampstats {
  t_pxobject ob;
  t_object* pfft;  // the container found at creation or at a set-up; null outside one
  t_object* splash;
  t_int32 input_mode;
  char in_pfft;  // 1 if the last DSP set-up found a container
};

// The host's signal-object header first, then the own fields in this order.
KIV_PIN_RECORD(t_ampstats, t_pxobject, pfft, splash, input_mode, in_pfft);

}  // namespace kiv::spectral::ampstats
