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
static_assert(offsetof(t_fund, splash) == sizeof(t_object),
              "the first own field follows the host's header");
static_assert(kiv::frame::in_order({offsetof(t_fund, splash), offsetof(t_fund, histogram),
                                    offsetof(t_fund, grid), offsetof(t_fund, refscale),
                                    offsetof(t_fund, freqmin), offsetof(t_fund, freqmax),
                                    offsetof(t_fund, pitchmin), offsetof(t_fund, pitchmax),
                                    offsetof(t_fund, lastpitch), offsetof(t_fund, outlet)}),
              "the fields keep their order");

}  // namespace kiv::lists::fund
