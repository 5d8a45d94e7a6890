// kiv.spread~ as every host's glue declares it.
#pragma once

namespace kiv::spectral::spread {

inline constexpr char kClassName[] = "kiv.spread~";

}  // namespace kiv::spectral::spread
