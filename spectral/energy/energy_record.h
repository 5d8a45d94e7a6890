// The instance record of kiv.energy~, declared once for the plug-in and its
// tests.
#pragma once

#include <stddef.h>

#include "frame/frame.h"
#include "frame/max_api.h"

namespace kiv::spectral::energy {

struct t_energy {
  t_pxobject ob;
  t_object* pfft;
  t_object* splash;
  t_int32 fft_size;  // spectral context; not read by this object
  t_int32 hop_size;
  t_int32 overlap;
};

// The host's signal-object header first, then the own fields in this order.
KIV_PIN_RECORD(t_energy, t_pxobject, pfft, splash, fft_size, hop_size, overlap);

}  // namespace kiv::spectral::energy
