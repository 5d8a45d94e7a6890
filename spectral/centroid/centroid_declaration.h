// kiv.centroid~ as every host's glue declares it.
#pragma once

namespace kiv::spectral::centroid {

inline constexpr char kClassName[] = "kiv.centroid~";

}  // namespace kiv::spectral::centroid
