// kiv.energy~ as every host's glue declares it.
#pragma once

namespace kiv::spectral::energy {

inline constexpr char kClassName[] = "kiv.energy~";

}  // namespace kiv::spectral::energy
