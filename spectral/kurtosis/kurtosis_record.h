// The instance record of kiv.kurtosis~: the moment objects' record, with
// the fields of kiv.spread~ in the same order.
#pragma once

#include "spectral/moments/moments_record.h"

namespace kiv::spectral::kurtosis {

using t_kurtosis = moments::t_moments;

}  // namespace kiv::spectral::kurtosis
