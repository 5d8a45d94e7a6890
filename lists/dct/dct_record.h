// The instance record of kiv.dct, declared once for the plug-in and its
// tests.
#pragma once

#include <stddef.h>

#include "frame/frame.h"
#include "frame/max_api.h"

namespace kiv::lists::dct {

// Kept on purpose: "fbe" before splash, the one message object whose splash
// is not its first own field, as the object's description lays it out (the
// static_assert below pins it).
struct t_dct {
  t_object ob;
  t_clong fbe;  // "fbe"
  t_object* splash;
  void* outlet;
  // The cosines of the last list length, table_n × table_n values in host
  // memory, made when a list of another length comes; null before the
  // first list, for longer lists, or when the memory could not be had.
  double* cosines;
  t_int32 table_n;
};

// The host's object header first, then the own fields in this order.
KIV_PIN_RECORD(t_dct, t_object, fbe, splash, outlet, cosines, table_n);

}  // namespace kiv::lists::dct
