// kiv.ampstats~ as every host's glue declares it.
#pragma once

namespace kiv::spectral::ampstats {

inline constexpr char kClassName[] = "kiv.ampstats~";

}  // namespace kiv::spectral::ampstats
