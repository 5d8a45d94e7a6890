// kiv.skewness~ as every host's glue declares it.
#pragma once

namespace kiv::spectral::skewness {

inline constexpr char kClassName[] = "kiv.skewness~";

}  // namespace kiv::spectral::skewness
