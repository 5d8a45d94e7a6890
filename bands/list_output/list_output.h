// Deferred list output of the band and peak objects. The perform routine
// writes the latest frame's values into the object's one list store and arms
// the object's clock; the clock routine (tick) sends the store as a list from
// the scheduler. Frames are never queued: a later frame overwrites a list
// that was not sent yet.
#pragma once

#include "frame/max_api.h"
#include "frame/signal_object.h"

namespace kiv::bands::list_output {

// End of a perform call, after the store is written: the scheduler runs the
// object's tick as soon as it can.
void arm(t_clock* clock);

// DSP set-up without input: a list still pending is not sent.
void cancel(t_clock* clock);

// From tick: sends count atoms of the store as one list, with the list
// selector of the host's common-symbols table.
void send(void* outlet, t_int32 count, t_atom* atoms);

// Writes count doubles as float atoms.
void set_floats(t_atom* atoms, const double* values, t_int32 count);

// What the four list objects share in the signal objects' lifecycle: one
// message outlet (the record's outlet) whose text stands for every outlet
// number, no zero routine, and a set-up without input cancels a list still
// pending (the record's clock).
template <class G, class Record>
struct ListObject : frame::SignalObject<G, Record> {
  static constexpr int kSignalOutlets = 0;
  static constexpr bool kZeroRoutine = false;
  static constexpr bool kOutletTextForEvery = true;
  static void without_routine(Record* x) { cancel(x->clock); }
};

}  // namespace kiv::bands::list_output
