// Decrease of a list of amplitudes: each value's drop from the first,
// divided by its place in the list (i + 1), summed and normalised by the sum
// of all values, the first included.
// Kept on purpose: both differ from kiv.decrease~ (which divides by the
// distance from the reference bin and leaves the reference out of the
// total), as the two objects' descriptions have it (DecreaseTest.GivesTheDecreaseFactor,
// 1 0.5 0.25 giving -2/7, pins it).
#pragma once

#include <stdint.h>

namespace kiv::lists::decrease {

// Feeds the values that are numbers with their indices; the reference is
// the first value (0.0 when the first entry is not a number).
class Sums {
 public:
  explicit Sums(double reference) : reference_(reference) {}

  void add(int64_t index, double a) {
    total_ += a;
    drop_ += (a - reference_) / (static_cast<double>(index) + 1.0);
  }

  // D ÷ T; a zero total (and an empty list) gives 0.0, a total that is not
  // a number passes through.
  double result() const { return total_ != 0.0 ? drop_ / total_ : 0.0; }

 private:
  double reference_;
  double total_ = 0.0;
  double drop_ = 0.0;
};

}  // namespace kiv::lists::decrease
