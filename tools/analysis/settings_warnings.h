// What a reader of the table must be told about the objects at the
// settings of a run, where an object keeps doing what it is made to do but
// its column does not mean what its name says.
#pragma once

#include <string>
#include <vector>

#include "tools/analysis/analysis.h"

namespace kiv::tool::analysis {

// One line per finding, without a "warning: " prefix; each said once
// however many objects it concerns.
// - kiv.rolloff~ divides the rolloff bin by the container's overlap and
//   scales the quotient for an overlap of 4 (real and imaginary input) or 2
//   (amplitudes, which it sums instead of the power): elsewhere its column
//   is the rolloff frequency times 4/overlap (2/overlap).
std::vector<std::string> settings_warnings(const AnalysisSettings& settings);

}  // namespace kiv::tool::analysis
