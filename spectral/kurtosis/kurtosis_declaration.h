// kiv.kurtosis~ as every host's glue declares it.
#pragma once

namespace kiv::spectral::kurtosis {

inline constexpr char kClassName[] = "kiv.kurtosis~";

}  // namespace kiv::spectral::kurtosis
