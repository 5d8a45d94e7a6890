// Host glue shared by the three moment objects (spread, skewness, kurtosis):
// new, free, the DSP set-up with its scratch array, the perform routines and
// the "threshold" attribute. The objects order their fields differently, so
// everything here reaches the fields through the object's own struct T,
// which must have: ob (t_pxobject), pfft, splash, fft_size, hop_size,
// overlap, sr, input_mode, threshold and scratch.
#pragma once

#include "frame.h"
#include "max_api.h"
#include "moments_kernel.h"
#include "spectral_input.h"
#include "threads.h"

namespace kiv::moments {

// new: two signal inlets, one signal outlet, threshold 0 before the
// creation arguments are applied, the installation check last.
template <class T>
void* object_new(t_clong argc, t_atom* argv) {
  auto* x = static_cast<T*>(object_alloc(plugin.cls));
  if (!x) return nullptr;
  z_dsp_setup(&x->ob, 2);
  x->ob.z_misc = Z_NO_INPLACE;
  outlet_new(x, "signal");
  x->pfft = nullptr;
  x->threshold = 0.0;
  kiv::process_box_args(x, argc, argv);
  return finish_new(&x->ob.z_ob);
}

template <class T>
void object_free(T* x) {
  z_dsp_free(&x->ob);
  splash_teardown(&x->ob.z_ob);
  if (x->scratch) sysmem_freeptr(x->scratch);
  x->scratch = nullptr;
}

// dsp64: outside a container the zero routine. Inside one, the sizes and
// the sample rate are read, the scratch array is sized for frames of up to
// fft_size bins, and the routine of the input mode is added. Without a
// scratch array only the zero routine can run.
template <class T>
void object_dsp64(T* x, t_object* dsp64, const short* count, double sample_rate,
                  t_perfroutine64 amplitude_routine, t_perfroutine64 real_imag_routine) {
  if (!find_container(&x->pfft)) {
    x->input_mode = kNothingConnected;
    add_perform(dsp64, &x->ob.z_ob, zero_perform64);
    return;
  }
  read_sizes(x->pfft, &x->fft_size, &x->hop_size, &x->overlap);
  x->sr = sample_rate;
  replace_frame_buffer(&x->scratch, x->fft_size);
  x->input_mode = input_mode_from(count);
  t_perfroutine64 routine = zero_perform64;
  if (x->scratch && x->input_mode == kAmplitude) routine = amplitude_routine;
  if (x->scratch && x->input_mode == kRealImag) routine = real_imag_routine;
  add_perform(dsp64, &x->ob.z_ob, routine);
}

// The amplitude routine: amplitude-weighted moments of the left inlet's
// frame, turned into one value by frame_value(moments, n, sr), written over
// the whole output vector. The threshold is read once per frame.
template <Order O, class T, class FrameValue>
void perform_amplitudes(T* x, double** ins, double** outs, t_int32 n, FrameValue frame_value) {
  const double threshold = load_shared(x->threshold);
  const Moments m = amplitude_moments<O>(ins[0], n, threshold, x->scratch);
  fill(outs[0], n, frame_value(m, n, x->sr));
}

// The real/imaginary routine: the same with power weights.
template <Order O, class T, class FrameValue>
void perform_powers(T* x, double** ins, double** outs, t_int32 n, FrameValue frame_value) {
  const double threshold = load_shared(x->threshold);
  const Moments m = power_moments<O>(ins[0], ins[1], n, threshold, x->scratch);
  fill(outs[0], n, frame_value(m, n, x->sr));
}

// Inlet texts in the lower-case wording, following the input mode; the
// object's outlet text for outlet 0.
template <class T>
void object_assist(T* x, t_clong direction, t_clong index, char* s, const char* outlet_text) {
  assist_inlet(s, direction, index, x->input_mode, Wording::kLowerCase);
  if (direction != ASSIST_INLET && index == 0) write_assist(s, outlet_text);
}

// The "threshold" attribute: the noise gate level, lower bound 0, no upper
// bound.
template <class T>
void add_threshold_attribute(t_class* c) {
  class_addattr(c, KIV_ATTR_OFFSET_NEW("threshold", "float64", T, threshold));
  kiv::add_label(c, "threshold", "Noise Threshold");
  attr_addfilter_clip(class_attr_get(c, gensym("threshold")), 0.0, 0.0, 1, 0);
}

}  // namespace kiv::moments
