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
static_assert(offsetof(t_slope, splash) == sizeof(t_object),
              "the first own field follows the host's header");
static_assert(kiv::frame::in_order({offsetof(t_slope, splash), offsetof(t_slope, outlet)}),
              "the fields keep their order");

}  // namespace kiv::lists::slope
