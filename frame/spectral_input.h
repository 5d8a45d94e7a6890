// The spectral input stage shared by the signal objects: the lookup of the
// enclosing pfft~, the sizes read from it, the input mode chosen from the
// inlet connections, the zero routine and the inlet assist texts.
#pragma once

#include "declaration/frame_bins.h"
#include "frame/max_api.h"

namespace kiv::frame {

// Input mode, chosen at every DSP set-up from the inlet connections.
enum InputMode : t_int32 {
  kNothingConnected = 0,
  kAmplitude = 1,  // left inlet only: one amplitude per bin
  kRealImag = 2    // both inlets: real and imaginary parts
};

inline constexpr const char* kNotConnected =
    "not connected, you might wanna do something about that;-)";

// The wording of the inlet assist texts an object uses.
enum class Wording { kLowerCase, kCapitalised };

// If *pfft is null, sets it to the thing bound to "__pfft~__". Once found,
// the link is kept: no new lookup is made. Returns *pfft.
t_object* find_container(t_object** pfft);

// The thing bound to "__pfft~__" right now. The host binds a container
// there while the boxes of its patcher are created; at any other time the
// symbol holds nothing or another container.
t_object* bound_container();

// Reads FFT size and hop size (the host's C longs) from the container's
// public record into the object's 32-bit fields and derives the overlap
// factor. A zero hop size gives an overlap of 0 rather than a division by
// zero.
void read_sizes(t_object* pfft, t_int32* fft_size, t_int32* hop_size, t_int32* overlap);

// count[0] = 0 gives mode 0; both inlets connected mode 2; left only mode 1.
// signal_inlets is the object's count of signal inlets (the header's
// z_count): an object with one never reads count[1].
t_int32 input_mode_from(const short* count, t_clong signal_inlets);

// Adds a perform routine to the chain being built.
void add_perform(t_object* dsp64, t_object* x, t_perfroutine64 routine);

// The zero routine: 0.0 into all n values of output vector 0.
void zero_perform64(t_object* x, t_object* dsp64, double** ins, t_clong numins, double** outs,
                    t_clong numouts, t_clong n, t_clong flags, void* userparam);

// Releases *buffer and allocates a new one of frames × fft_size doubles,
// contents not cleared. Leaves null when the size is not positive or the
// allocation fails: a routine that needs the buffer must not run then.
void replace_frame_buffer(double** buffer, t_int32 fft_size, t_int32 frames = 1);

// Frame-value output: writes one value into all n values of a vector.
inline void fill(double* out, t_int32 n, double value) {
  for (t_int32 k = 0; k < n; ++k) out[k] = value;
}

// Power and magnitude of a bin, and a frame's bins as an analysis reads
// them (declaration/frame_bins.h, shared with the other hosts' adapters).
using declaration::AmplitudeBins;
using declaration::magnitude;
using declaration::MagnitudeBins;
using declaration::power;
using declaration::PowerBins;

// The inlet assist text of an input mode in a wording, or null where the
// default text stays.
const char* inlet_text(t_int32 input_mode, t_clong index, Wording wording);

}  // namespace kiv::frame
