/*
 * Wraps the host's clock, outlet and atom calls that carry a list from the perform routine to the
 * scheduler.
 */
#include "bands/list_output/list_output.h"

#include "frame/frame.h"

namespace kiv::bands::list_output {

void arm(t_clock* clock) { clock_delay(clock, 0); }

void cancel(t_clock* clock) { clock_unset(clock); }

void send(void* outlet, t_int32 count, t_atom* atoms) {
  // The count narrows to short: kiv.freqpeak~'s longest list, 2 * 256 = 512 atoms, fits.
  outlet_list(outlet, frame::plugin.common->s_list, static_cast<short>(count), atoms);
}

void set_floats(t_atom* atoms, const double* values, t_int32 count) {
  for (t_int32 i = 0; i < count; ++i) atom_setfloat(&atoms[i], values[i]);
}

}  // namespace kiv::bands::list_output
