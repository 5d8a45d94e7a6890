// kiv.bark~ as every host's glue declares it.
#pragma once

namespace kiv::bands::bark {

inline constexpr char kClassName[] = "kiv.bark~";

}  // namespace kiv::bands::bark
