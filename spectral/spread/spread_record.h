// The instance record of kiv.spread~: the moment objects' record.
#pragma once

#include "spectral/moments/moments_record.h"

namespace kiv::spectral::spread {

using t_spread = moments::t_moments;

}  // namespace kiv::spectral::spread
