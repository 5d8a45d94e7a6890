// The instance record of kiv.virtfund, declared once for the plug-in and its
// tests.
#pragma once

#include <stddef.h>

#include "frame/frame.h"
#include "frame/max_api.h"

namespace kiv::lists::virtfund {

struct t_virtfund {
  t_object ob;
  t_object* splash;
  double gridratio;
  double ratioup;
  double ratiodown;
  t_atom_long itercount;
  t_atom_long max_iterations;
  char quiet;
  void* estimateout;
  void* infoout;
};

// The host's object header first, then the own fields in this order.
static_assert(offsetof(t_virtfund, splash) == sizeof(t_object),
              "the first own field follows the host's header");
static_assert(kiv::frame::in_order({offsetof(t_virtfund, splash), offsetof(t_virtfund, gridratio),
                                    offsetof(t_virtfund, ratioup), offsetof(t_virtfund, ratiodown),
                                    offsetof(t_virtfund, itercount),
                                    offsetof(t_virtfund, max_iterations),
                                    offsetof(t_virtfund, quiet), offsetof(t_virtfund, estimateout),
                                    offsetof(t_virtfund, infoout)}),
              "the fields keep their order");

}  // namespace kiv::lists::virtfund
