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
KIV_PIN_RECORD(t_virtfund, t_object, splash, gridratio, ratioup, ratiodown, itercount,
               max_iterations, quiet, estimateout, infoout);

}  // namespace kiv::lists::virtfund
