// kiv.mel~ as every host's glue declares it.
#pragma once

#include "declaration/declaration.h"

namespace kiv::bands::mel {

inline constexpr char kClassName[] = "kiv.mel~";

// Its rule: clamp_bands, and the bank is built again for the new count.
inline constexpr auto kBandsAttribute =
    declaration::attribute("bands", declaration::Type::kLong, "Number of Mel Bands")
        .with_own_rule()
        .starting_at(24);

}  // namespace kiv::bands::mel
