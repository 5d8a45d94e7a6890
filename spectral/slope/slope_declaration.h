// kiv.slope~ as every host's glue declares it.
#pragma once

#include "declaration/declaration.h"

namespace kiv::spectral::slope {

inline constexpr char kClassName[] = "kiv.slope~";

inline constexpr auto kModeAttribute =
    declaration::attribute("mode", declaration::Type::kLong, "Mode")
        .styled("enumindex", "Linear Log");

}  // namespace kiv::spectral::slope
