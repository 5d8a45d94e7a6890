/*
 * Finds the container an object sits in, turns its sizes and inlet connections into an input mode,
 * and adds the matching routine to the signal chain. At each DSP set-up the caller looks up the
 * container, reads its sizes, replaces its frame buffers and then picks a mode. That order
 * matters, since the buffers are sized from the FFT size just read. When no analysis can run, the
 * zero routine keeps output vector 0 defined.
 */
#include "frame/spectral_input.h"

#include "frame/frame.h"
#include "frame/threads.h"

namespace kiv::frame {

// Null until the symbol has been interned, which signal_main does through intern_container_symbol.
t_object* bound_container() { return plugin.pfft_symbol ? plugin.pfft_symbol->s_thing : nullptr; }

t_object* find_container(t_object** pfft) {
  if (!*pfft) *pfft = bound_container();
  return *pfft;
}

void read_sizes(t_object* pfft, t_int32* fft_size, t_int32* hop_size, t_int32* overlap) {
  const auto* pub = reinterpret_cast<const t_pfftpub*>(pfft);
  const auto fft = static_cast<t_int32>(pub->x_fftsize);
  const auto hop = static_cast<t_int32>(pub->x_ffthop);
  // A setter may read the sizes on another thread while this set-up runs.
  store_shared(*fft_size, fft);
  store_shared(*hop_size, hop);
  store_shared(*overlap, hop != 0 ? fft / hop : 0);
}

t_int32 input_mode_from(const short* count, t_clong signal_inlets) {
  if (count[0] == 0) return kNothingConnected;
  return signal_inlets >= 2 && count[1] != 0 ? kRealImag : kAmplitude;
}

void add_perform(t_object* dsp64, t_object* x, t_perfroutine64 routine) {
  // The first two nulls are the flags and user pointer of dsp_add64.
  object_method_imp(dsp64, gensym("dsp_add64"), x, reinterpret_cast<void*>(routine), nullptr,
                    nullptr, nullptr, nullptr, nullptr, nullptr);
}

void replace_frame_buffer(double** buffer, t_int32 fft_size, t_int32 frames) {
  if (*buffer) sysmem_freeptr(*buffer);
  *buffer = nullptr;
  // The pointer is already null here, so buffers_ready sees a skipped or failed allocation.
  if (fft_size > 0 && frames > 0)
    *buffer = reinterpret_cast<double*>(sysmem_newptr(
        static_cast<t_ptr_size>(fft_size) * static_cast<t_ptr_size>(frames) * sizeof(double)));
}

void zero_perform64(t_object*, t_object*, double**, t_clong, double** outs, t_clong, t_clong n,
                    t_clong, void*) {
  fill(outs[0], static_cast<t_int32>(n), 0.0);
}

const char* inlet_text(t_int32 input_mode, t_clong index, Wording wording) {
  const bool caps = wording == Wording::kCapitalised;
  if (input_mode == kRealImag) {
    if (index == 0) return caps ? "(signal) Real / X Input" : "(signal) real/x input";
    if (index == 1) return caps ? "(signal) Imaginary / Y Input" : "(signal) imaginary/y input";
  } else if (input_mode == kAmplitude) {
    if (index == 0)
      return caps ? "(signal) Amplitude Input (or Root Amplitude Input)"
                  : "(signal) amplitude input (or root amplitude input)";
    if (index == 1)
      return caps ? "Nothing Expected Here, Unless You Want to Provide Imaginary Input"
                  : "nothing expected here, unless you want to provide imaginary input.";
  }
  return nullptr;
}

}  // namespace kiv::frame
