// kiv.slope as every host's glue declares it.
#pragma once

namespace kiv::lists::slope {

inline constexpr char kClassName[] = "kiv.slope";

}  // namespace kiv::lists::slope
