// The instance record of kiv.slope, declared once for the plug-in and its
// tests.
#pragma once

#include <stddef.h>

#include "frame/frame.h"
#include "frame/max_api.h"

namespace kiv::lists::slope {

struct t_slope {
  t_object ob;
  t_object* splash;
  void* outlet;
};

// The host's object header first, then the own fields in this order.
KIV_PIN_RECORD(t_slope, t_object, splash, outlet);

}  // namespace kiv::lists::slope
