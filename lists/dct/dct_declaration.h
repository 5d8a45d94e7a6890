// kiv.dct as every host's glue declares it.
#pragma once

#include "declaration/declaration.h"

namespace kiv::lists::dct {

inline constexpr char kClassName[] = "kiv.dct";

inline constexpr auto kFbeAttribute =
    declaration::attribute("fbe", declaration::Type::kLong, "Frequency Band Energy")
        .styled("onoff");

}  // namespace kiv::lists::dct
