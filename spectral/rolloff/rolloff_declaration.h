// kiv.rolloff~ as every host's glue declares it.
#pragma once

#include "declaration/declaration.h"

namespace kiv::spectral::rolloff {

inline constexpr char kClassName[] = "kiv.rolloff~";

inline constexpr auto kRolloffAttribute =
    declaration::attribute("rolloff", declaration::Type::kFloat64, "Rolloff Percentage (0.-1.)")
        .clipped(0.0, 1.0)
        .starting_at(0.95);

}  // namespace kiv::spectral::rolloff
