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
// - kiv.energy~ given with -x (objects_given) fills columns with
//   --spectrum only: without it the object adds nothing to the table.
std::vector<std::string> settings_warnings(const AnalysisSettings& settings, bool objects_given);

// What depends on the sound's sample rate: a kiv.flatness~ band edge (of
// a "freq" message) at or above half the sample rate, which the object
// takes as the frame's last bin.
std::vector<std::string> sample_rate_warnings(const AnalysisSettings& settings, double sample_rate);

}  // namespace kiv::tool::analysis
