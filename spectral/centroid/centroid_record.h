// The instance record of kiv.centroid~: the moment objects' record.
#pragma once

#include "spectral/moments/moments_record.h"

namespace kiv::spectral::centroid {

using t_centroid = moments::t_moments;

}  // namespace kiv::spectral::centroid
