// Spectral decrease: how fast the bin weights fall away from a reference
// bin, each bin's drop divided by its distance in bins and the whole
// normalised by the total weight above the reference.
#pragma once

#include <stdint.h>

namespace kiv::spectral::decrease {

// Σ_{k=b+1}^{n-1} (w_k − w_b) / (k − b) divided by Σ_{k=b+1}^{n-1} w_k, with
// b = reference_bin; the bins below the reference are ignored. 0.0 when the
// total above the reference is zero, or when the reference is not below the
// frame's last bin (or negative), in which case nothing is read.
// scratch receives the weights of bins b..n-1.
double decrease_amplitude(const double* amplitude, double* scratch, int32_t n,
                          int32_t reference_bin);

// The same with the powers re² + im² of the bins as weights.
double decrease_power(const double* re, const double* im, double* scratch, int32_t n,
                      int32_t reference_bin);

// The largest reference bin for an FFT size: a quarter of it, less one,
// never below 0.
// Kept on purpose: a quarter of the FFT size, half the bins of a frame, as
// the object's description limits "binmin"
// (SpectralDecreaseTest.ClampsTheReferenceBinToAQuarterOfTheFftSize pins it).
int32_t highest_reference_bin(int32_t fft_size);

}  // namespace kiv::spectral::decrease
