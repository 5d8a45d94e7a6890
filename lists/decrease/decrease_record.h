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
static_assert(offsetof(t_decrease, splash) == sizeof(t_object),
              "the first own field follows the host's header");
static_assert(kiv::frame::in_order({offsetof(t_decrease, splash), offsetof(t_decrease, outlet)}),
              "the fields keep their order");

}  // namespace kiv::lists::decrease
