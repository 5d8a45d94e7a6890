// kiv.decrease as every host's glue declares it.
#pragma once

namespace kiv::lists::decrease {

inline constexpr char kClassName[] = "kiv.decrease";

}  // namespace kiv::lists::decrease
