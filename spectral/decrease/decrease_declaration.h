// kiv.decrease~ as every host's glue declares it.
#pragma once

#include <stdint.h>

#include "declaration/declaration.h"
#include "spectral/decrease/decrease_kernel.h"

namespace kiv::spectral::decrease {

inline constexpr char kClassName[] = "kiv.decrease~";

// Its rule: at least 0 and at most highest_reference_bin of the FFT size
// once one is known (binmin_after).
inline constexpr auto kBinminAttribute =
    declaration::attribute("binmin", declaration::Type::kLong).with_own_rule();

// A "binmin" set: at least 0 and at most a quarter of the FFT size less
// one. Until an FFT size is known (0) the requested bin is kept, so that a
// value given in the box survives until the first set-up clamps it.
inline int32_t binmin_after(int64_t requested, int32_t fft_size) {
  if (requested <= 0) return 0;
  const int32_t v = requested > INT32_MAX ? INT32_MAX : static_cast<int32_t>(requested);
  if (fft_size > 0 && v > highest_reference_bin(fft_size)) return highest_reference_bin(fft_size);
  return v;
}

}  // namespace kiv::spectral::decrease
