// Virtual fundamental: the frequency F such that every partial lies, within
// a relative tolerance, on an integer multiple of F. A depth-first interval
// search over the harmonic numbers of the partials, taken in list order,
// each from the smallest harmonic number the current interval admits
// upward; the first complete assignment wins (the highest fundamental).
#pragma once

#include <math.h>
#include <stdint.h>

namespace kiv::lists::virtfund {

inline constexpr double kIterationLimit = -2.0;  // the search had to stop
inline constexpr double kNoFit = -1.0;           // no fundamental fits
inline constexpr double kLowestFundamental = 0.1;

// Whether a list value takes part in the search: zeros (the padding of a
// peak list) and values that are not finite are left out.
inline bool takes_part(double v) { return v != 0.0 && isfinite(v); }

struct Tolerance {
  double up;    // 1 + r
  double down;  // 1 ÷ (1 + r)
};

// The search state of one partial: its admissible interval on entry, its
// tolerance band and the harmonic numbers still to try.
struct Level {
  double lo, hi;
  double upper, lower;  // f × (1 + r), f ÷ (1 + r)
  double k, kmax;
};

struct Search {
  const double* values;  // the partials, in list order
  int64_t n;             // how many
  Tolerance tolerance;
  int64_t max_iterations;
  Level* levels;          // room for n levels
  int64_t itercount = 0;  // steps taken; every trial counts one
};

// The interval of the next partial when this one is harmonic k.
inline void narrow(const Level& l, double* lo, double* hi) {
  const double top = l.upper / l.k;
  const double bottom = l.lower / l.k;
  *hi = top > l.hi ? l.hi : top;
  *lo = l.lo > bottom ? l.lo : bottom;
}

// Runs the search from the interval [lo, hi]: the estimate (the midpoint of
// the last admissible interval), kNoFit or kIterationLimit. The trials are
// those of the recursive formulation, one level per partial, kept on an
// explicit stack so that long lists cannot exhaust the call stack.
inline double run(Search& s, double lo, double hi) {
  int64_t depth = 0;
  for (;;) {
    // One trial: partials [depth, n) within [lo, hi].
    s.itercount += 1;
    if (s.itercount > s.max_iterations) return kIterationLimit;
    bool failed = true;
    if (hi >= lo) {
      if (depth == s.n) return (lo + hi) * 0.5;
      Level& l = s.levels[depth];
      const double f = s.values[depth];
      l.lo = lo;
      l.hi = hi;
      l.upper = f * s.tolerance.up;
      l.lower = f * s.tolerance.down;
      l.kmax = floor(l.upper / lo);
      l.k = ceil(l.lower / hi);
      if (!(l.k > l.kmax)) {
        narrow(l, &lo, &hi);
        ++depth;
        failed = false;
      }
    }
    if (!failed) continue;
    // Back up to the nearest partial with a harmonic number left to try.
    for (;;) {
      if (depth == 0) return kNoFit;
      Level& parent = s.levels[--depth];
      parent.k += 1.0;
      if (parent.k <= parent.kmax) {
        narrow(parent, &lo, &hi);
        ++depth;
        break;
      }
    }
  }
}

}  // namespace kiv::lists::virtfund
