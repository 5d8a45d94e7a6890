// The instance record of kiv.fund, declared once for the plug-in and its
// tests.
#pragma once

#include <stddef.h>

#include "frame/frame.h"
#include "frame/max_api.h"

namespace kiv::lists::fund {

struct t_fund {
  t_object ob;
  t_object* splash;
  double* histogram;  // fund::kSlots vote sums, all 0 between lists
  double grid;
  double refscale;
  double freqmin;
  double freqmax;
  double pitchmin;
  double pitchmax;
  double lastpitch;
  void* outlet;
};

// The host's object header first, then the own fields in this order.
KIV_PIN_RECORD(t_fund, t_object, splash, histogram, grid, refscale, freqmin, freqmax, pitchmin,
               pitchmax, lastpitch, outlet);

}  // namespace kiv::lists::fund
