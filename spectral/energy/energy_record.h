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
static_assert(offsetof(t_energy, pfft) == sizeof(t_pxobject),
              "the first own field follows the host's header");
static_assert(kiv::frame::in_order({offsetof(t_energy, pfft), offsetof(t_energy, splash),
                                    offsetof(t_energy, fft_size), offsetof(t_energy, hop_size),
                                    offsetof(t_energy, overlap)}),
              "the fields keep their order");

}  // namespace kiv::spectral::energy
