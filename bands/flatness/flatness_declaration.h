// kiv.flatness~ as every host's glue declares it.
#pragma once

#include "bands/flatness/flatness_kernel.h"
#include "declaration/declaration.h"

namespace kiv::bands::flatness {

inline constexpr char kClassName[] = "kiv.flatness~";

inline constexpr double kDefaultFrequencies[] = {250.0, 500.0, 1000.0, 2000.0, 4000.0};

// Its rule: one value sets a single band from 0 Hz to half the sample rate;
// two or more set the boundaries as given, the first 32 of them.
inline constexpr auto kFreqAttribute =
    declaration::attribute("freq", declaration::Type::kFloat64, "Frequencies")
        .holding(kMaxFrequencies)
        .with_own_rule()
        .starting_at(kDefaultFrequencies);

}  // namespace kiv::bands::flatness
