// What the three moment objects (spread, skewness, kurtosis) declare alike,
// for every host's glue.
#pragma once

#include "declaration/declaration.h"

namespace kiv::spectral::moments {

// The noise gate level, compared with each bin weight: 0 before the box
// arguments, lower bound 0, no upper bound.
inline constexpr auto kThresholdAttribute =
    declaration::attribute("threshold", declaration::Type::kFloat64, "Noise Threshold")
        .at_least(0.0)
        .starting_at(0.0);

}  // namespace kiv::spectral::moments
