// Float atoms read and written in place, for the stand-in host and the
// programs built on it. The plug-ins call the host's atom_getfloat and
// atom_setfloat, as they must with the host's own libraries; code linked
// with the stand-in host may use these instead and get the same values,
// the atom's layout being pinned in max_api.h.
#pragma once

#include "max_api.h"

namespace kiv::atoms {

// What atom_getfloat returns: a float's value, an integer converted to
// double, 0 for a symbol or an object.
inline double get_float(const t_atom& a) {
  if (a.a_type == A_FLOAT) return a.a_w.w_float;
  if (a.a_type == A_LONG) return static_cast<double>(a.a_w.w_long);
  return 0.0;
}

// What atom_setfloat writes: a float atom carrying v.
inline void set_float(t_atom& a, double v) {
  a.a_type = A_FLOAT;
  a.a_w.w_float = v;
}

}  // namespace kiv::atoms
