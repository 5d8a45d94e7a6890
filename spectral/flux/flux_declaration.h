// kiv.flux~ as every host's glue declares it.
#pragma once

#include "declaration/declaration.h"
#include "spectral/flux/flux_kernel.h"

namespace kiv::spectral::flux {

inline constexpr char kClassName[] = "kiv.flux~";

// A delay of 0 would pick the same slot as 16, the one about to be overwritten.
inline constexpr auto kFrameAttribute =
    declaration::attribute("frame", declaration::Type::kLong, "Number of Frame(s) Delay")
        .clipped(1, kSlots)
        .starting_at(1);
// The labels keep the order of Mode, because the menu stores the position: Negative gives 2.
inline constexpr auto kModeAttribute =
    declaration::attribute("mode", declaration::Type::kLong, "Mode")
        .styled("enumindex", "Peeters Positive Negative Euclidean");

}  // namespace kiv::spectral::flux
