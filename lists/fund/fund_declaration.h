// kiv.fund as every host's glue declares it.
#pragma once

#include "declaration/declaration.h"

namespace kiv::lists::fund {

inline constexpr char kClassName[] = "kiv.fund";

// The audible range the frequency bounds are clipped to.
inline constexpr double kLowestFreq = 20.0;
inline constexpr double kHighestFreq = 22050.0;

// Its rule: grid_from; a value that gives no grid leaves it.
inline constexpr auto kGridAttribute = declaration::attribute("grid", declaration::Type::kFloat64)
                                           .declaring_default("1.")
                                           .with_own_rule()
                                           .starting_at(1.0);

// "freqmin" and "freqmax": a bound of the audible range, which its rule
// (freqmin_after, freqmax_after) also keeps on its side of the other bound.
constexpr auto frequency_bound(const char* name, const char* label) {
  return declaration::attribute(name, declaration::Type::kFloat64, label)
      .clipped(kLowestFreq, kHighestFreq)
      .with_own_rule();
}

// Kept on purpose: the declared default, 100, is what the host shows; new
// starts the field at 20, the bottom of the range, as the object's
// description has it (FundTest.DeclaresItsAttributesWithLabelsDefaultsAndClipFilters
// pins it).
inline constexpr auto kFreqminAttribute =
    frequency_bound("freqmin", "Minimum Frequency").declaring_default("100.").starting_at(20.0);
inline constexpr auto kFreqmaxAttribute = frequency_bound("freqmax", "Maximum Frequency")
                                              .declaring_default("22050.")
                                              .starting_at(22050.0);

// A "freqmin" set: the bottom of the range at or below it, and never above
// "freqmax".
constexpr double freqmin_after(double v, double freqmax) {
  if (v <= kLowestFreq) return kLowestFreq;
  return v < freqmax ? v : freqmax;
}

// A "freqmax" set: never below "freqmin", and the top of the range at or
// above it.
constexpr double freqmax_after(double v, double freqmin) {
  if (v <= freqmin) return freqmin;
  return v < kHighestFreq ? v : kHighestFreq;
}

}  // namespace kiv::lists::fund
