// kiv.virtfund as every host's glue declares it.
#pragma once

#include "declaration/declaration.h"
#include "lists/virtfund/virtfund_kernel.h"

namespace kiv::lists::virtfund {

inline constexpr char kClassName[] = "kiv.virtfund";

inline constexpr const char* kIterationWarning =
    "had to stop, too many iterations, try increasing max_iterations attribute";

// Its rule: the search's tolerance follows it (tolerance_of).
inline constexpr auto kGridratioAttribute =
    declaration::attribute("gridratio", declaration::Type::kFloat64, "Grid Ratio")
        .with_own_rule()
        .starting_at(0.01);
inline constexpr auto kMaxIterationsAttribute =
    declaration::attribute("max_iterations", declaration::Type::kAtomLong,
                           "Maximum Number of Iterations")
        .clipped(1.0, 2147483647.0)
        .starting_at(1024);
inline constexpr auto kQuietAttribute =
    declaration::attribute("quiet", declaration::Type::kChar, "Quiet Mode").styled("onoff");

// The tolerance band of a "gridratio" r: 1 + r up, 1 ÷ (1 + r) down.
constexpr Tolerance tolerance_of(double r) { return {r + 1.0, 1.0 / (r + 1.0)}; }

}  // namespace kiv::lists::virtfund
