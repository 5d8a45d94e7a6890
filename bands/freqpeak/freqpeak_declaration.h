// kiv.freqpeak~ as every host's glue declares it.
#pragma once

#include "declaration/declaration.h"

namespace kiv::bands::freqpeak {

inline constexpr char kClassName[] = "kiv.freqpeak~";

inline constexpr auto kThresholdAttribute =
    declaration::attribute("threshold", declaration::Type::kFloat64, "Noise Threshold")
        .at_least(0.0)
        .starting_at(0.01);
inline constexpr auto kAutolengthAttribute =
    declaration::attribute("autolength", declaration::Type::kChar,
                           "Adapt Output List Length Automatically")
        .styled("onoff");
// Its rule: clamp_peaks, and a new count asks for a new list store.
inline constexpr auto kPeaksAttribute =
    declaration::attribute("peaks", declaration::Type::kLong, "Number of Peaks")
        .with_own_rule()
        .starting_at(32);

}  // namespace kiv::bands::freqpeak
