// Spectral flux: how much a frame differs from one received some frames
// earlier, which a ring of 16 past frames keeps.
#pragma once

#include <stdint.h>

namespace kiv::spectral::flux {

// Slots of the history ring; also the longest delay in frames.
inline constexpr int32_t kSlots = 16;

// How two frames are compared. Any value other than the first three
// compares as Euclidean.
enum Mode : int32_t {
  kPeeters = 0,    // one minus the normalised correlation, in 0..1
  kPositive = 1,   // norm of the increases only
  kNegative = 2,   // norm of the decreases only
  kEuclidean = 3,  // Euclidean distance
};

// Where the current frame is stored and where the compared one is read.
struct RingStep {
  int32_t write_slot;    // slot of the current frame
  int32_t read_slot;     // slot of the frame delay_frames earlier
  int32_t next_counter;  // the frame counter after this frame
};

// Advances the ring by one frame. The counter wraps from 16 to 0 at the
// start of the next frame; the compared slot is (write - delay) mod 16, so a
// delay of 16 reads the current slot before it is overwritten.
RingStep advance(int32_t frame_counter, int32_t delay_frames);

// Compares the current frame with the past one at step.read_slot and stores
// it at step.write_slot. history holds 16 slots of n values (slot s starts
// at s × n). amplitude: the delivered values are compared; power: the
// powers re² + im² of the bins. Returns the flux of the frame.
double compare_amplitude(const double* amplitude, double* history, int32_t n, RingStep step,
                         int32_t mode);
double compare_power(const double* re, const double* im, double* history, int32_t n, RingStep step,
                     int32_t mode);

}  // namespace kiv::spectral::flux
