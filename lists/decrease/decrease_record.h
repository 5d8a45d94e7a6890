// The instance record of kiv.decrease, declared once for the plug-in and its
// tests.
#pragma once

#include <stddef.h>

#include "frame/frame.h"
#include "frame/max_api.h"

namespace kiv::lists::decrease {

struct t_decrease {
  t_object ob;
  t_object* splash;
  void* outlet;
};

// The host's object header first, then the own fields in this order.
KIV_PIN_RECORD(t_decrease, t_object, splash, outlet);

}  // namespace kiv::lists::decrease
