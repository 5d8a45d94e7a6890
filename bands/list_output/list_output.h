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

// The routines of a list object: the frame's bins go to
// G::analyse(x, n, bins), which fills the store and arms the clock; real
// and imaginary parts are read by the object's rule, G::RealImagBins.
template <class G>
void amplitude_list(typename G::T* x, t_object*, double** ins, t_clong, double**, t_clong,
                    t_clong n, t_clong, void*) {
  G::analyse(x, static_cast<t_int32>(n), frame::AmplitudeBins{ins[0]});
}

template <class G>
void real_imag_list(typename G::T* x, t_object*, double** ins, t_clong, double**, t_clong,
                    t_clong n, t_clong, void*) {
  G::analyse(x, static_cast<t_int32>(n), typename G::RealImagBins{ins[0], ins[1]});
}

// What the four list objects share in the signal objects' lifecycle: one
// message outlet (the record's outlet) whose text stands for every outlet
// number, no zero routine, a set-up without input cancels a list still
// pending (the record's clock), and the routines above.
template <class G, class Record>
struct ListObject : frame::SignalObject<G, Record> {
  static constexpr int kSignalOutlets = 0;
  static constexpr bool kZeroRoutine = false;
  static constexpr bool kOutletTextForEvery = true;
  // Real and imaginary parts taken as the power of each bin (no square
  // root); frame::MagnitudeBins for their magnitude.
  using RealImagBins = frame::PowerBins;
  static void without_routine(Record* x) { cancel(x->clock); }
  static t_perfroutine64 routine(Record*, t_int32 mode) {
    return mode == frame::kRealImag ? frame::as_perform(real_imag_list<G>)
                                    : frame::as_perform(amplitude_list<G>);
  }
};

}  // namespace kiv::bands::list_output
