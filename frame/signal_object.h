// The lifecycle the signal objects share, written once: main, new,
// free, the DSP set-up of the spectral input stage, the frame-value
// routines and assist.
//
// A class's glue is a struct G that derives from SignalObject<G, its
// record> and declares again only what the class does otherwise: its name,
// its assist texts, its attributes, its perform routines, and each place
// where its behaviour departs from the common steps. Every choice is made
// when the plug-in is compiled: a plug-in calls (and imports) only the host
// operations it uses, and its perform routines call its kernels directly.
//
// The shared code reaches the spectral context through the record: pfft,
// splash and the header ob are in every record; fft_size, hop_size and
// overlap, sr, input_mode and in_pfft are read and written where the record
// has them.
#pragma once

#include <stddef.h>

#include <array>

#include "declaration/vector_clones.h"
#include "frame/attribute.h"
#include "frame/frame.h"
#include "frame/max_api.h"
#include "frame/spectral_input.h"
#include "frame/threads.h"

namespace kiv::frame {

// A per-frame buffer of an object: frames × fft_size doubles, replaced at
// every DSP set-up inside a container and released in free.
template <class T>
struct FrameBuffer {
  double* T::*field;
  t_int32 frames = 1;
};

namespace detail {

// The input mode of an object; one without the field takes real and
// imaginary parts only.
template <class T>
t_int32 input_mode_of(const T* x) {
  if constexpr (requires { x->input_mode; })
    return x->input_mode;
  else
    return kRealImag;
}

template <class T>
void set_input_mode(T* x, t_int32 mode) {
  if constexpr (requires { x->input_mode; }) x->input_mode = mode;
}

// kiv.ampstats~ keeps whether its last set-up found a container.
template <class T>
void set_in_container(T* x, bool inside) {
  if constexpr (requires { x->in_pfft; }) x->in_pfft = inside ? 1 : 0;
}

}  // namespace detail

template <class G, class Record>
struct SignalObject {
  using T = Record;

  // A class declares its name: static constexpr const char* kClassName.

  // The wording of the inlet assist texts.
  static constexpr Wording kWording = Wording::kLowerCase;
  // class_dspinit runs just before the common class set-up instead of just
  // after it.
  static constexpr bool kDspInitFirst = false;
  // new applies the "@name value" settings typed into the box.
  static constexpr bool kBoxArguments = true;
  // Signal outlets; 0: one message outlet, kept in the record's outlet.
  static constexpr int kSignalOutlets = 1;
  // With nothing to analyse (no container, nothing connected to the left
  // inlet, a buffer missing) the zero routine runs; false: no routine.
  static constexpr bool kZeroRoutine = true;
  // The container found at creation decides the inlets: two inside a
  // container, one outside, where the one inlet takes any signal, as
  // amplitudes. Otherwise there are two inlets, and nothing to analyse
  // outside a container.
  static constexpr bool kInletsFromContainer = false;
  // dsp64 reads the sizes and prepares under the object's lock, which
  // guards tables a setter rebuilds.
  static constexpr bool kSetUpUnderLock = false;
  // The outlet text: of outlet 0, or of every outlet.
  static constexpr const char* kOutletText = nullptr;
  static constexpr bool kOutletTextForEvery = false;
  // The per-frame buffers, in the order they are allocated and released.
  static constexpr std::array<FrameBuffer<T>, 0> kFrameBuffers{};
  using Attributes = frame::Attributes<>;

  // new, after the outlets and the initial attribute values, before the
  // box arguments: the class's own resources. On failure it frees x and
  // returns false.
  static bool init(T*) { return true; }
  // new, after the box arguments.
  static void after_box_arguments(T*) {}
  // free, after the splash teardown and the frame buffers.
  static void release(T*) {}
  // dsp64 inside a container, after the sizes are read and the frame
  // buffers replaced.
  static void prepare(T*) {}
  // dsp64 ends without a routine of the class's own.
  static void without_routine(T*) {}
  // The end of every dsp64 inside a container.
  static void after_set_up(T*) {}
  // The inlet and outlet assist texts, written over the default text: the
  // inlet texts of the input mode in the class's wording, the outlet text.
  static void assist_inlet(const T* x, t_clong index, char* s) {
    if (const char* text = inlet_text(detail::input_mode_of(x), index, G::kWording))
      write_assist(s, text);
  }
  static void assist_outlet(const T*, t_clong index, char* s) {
    if (G::kOutletText && (index == 0 || G::kOutletTextForEvery)) write_assist(s, G::kOutletText);
  }
  // The routine of input mode 1 or 2, or null for none; by default the
  // frame-value routines of G::amplitude_value and G::power_value.
  static t_perfroutine64 routine(T*, t_int32 mode);
};

namespace detail {

// The sizes of the container (where the record keeps them), the sample
// rate (where it keeps one) and fresh frame buffers.
template <class G>
void read_context(typename G::T* x, double sample_rate) {
  if constexpr (requires { x->fft_size; })
    read_sizes(x->pfft, &x->fft_size, &x->hop_size, &x->overlap);
  if constexpr (requires { x->sr; }) x->sr = sample_rate;
  if constexpr (!G::kFrameBuffers.empty())
    for (const auto& b : G::kFrameBuffers)
      replace_frame_buffer(&(x->*b.field), x->fft_size, b.frames);
  G::prepare(x);
}

template <class G>
bool buffers_ready(const typename G::T* x) {
  for (const auto& b : G::kFrameBuffers)
    if (!(x->*b.field)) return false;
  return true;
}

template <class G>
void without_routine(typename G::T* x, t_object* chain) {
  G::without_routine(x);
  if constexpr (G::kZeroRoutine) add_perform(chain, &x->ob.z_ob, zero_perform64);
}

}  // namespace detail

template <class G>
void* signal_new(t_symbol*, t_clong argc, t_atom* argv) {
  using T = typename G::T;
  auto* x = static_cast<T*>(object_alloc(plugin.cls));
  if (!x) return nullptr;
  // The host binds the container only while the boxes of its patcher are
  // created: this is where an object learns that it is inside one.
  x->pfft = bound_container();
  t_clong inlets = 2;
  if constexpr (G::kInletsFromContainer)
    if (!x->pfft) inlets = 1;
  z_dsp_setup(&x->ob, inlets);
  x->ob.z_misc = Z_NO_INPLACE;
  if constexpr (G::kSignalOutlets == 0) {
    x->outlet = outlet_new(x, nullptr);
  } else {
    for (int k = 0; k < G::kSignalOutlets; ++k) outlet_new(x, "signal");
  }
  G::Attributes::write_initial(x);
  if (!G::init(x)) return nullptr;
  if constexpr (G::kBoxArguments) process_box_args(x, argc, argv);
  G::after_box_arguments(x);
  return finish_new(&x->ob.z_ob);
}

template <class G>
void signal_free(typename G::T* x) {
  z_dsp_free(&x->ob);
  splash_teardown(&x->ob.z_ob);
  for (const auto& b : G::kFrameBuffers)
    if (x->*b.field) sysmem_freeptr(x->*b.field);
  G::release(x);
}

// The DSP set-up: looks for the container while none has been found (what
// the symbol holds now is not the host's promise: nothing, or another
// container, so a container once found is kept), reads its sizes, prepares
// the object, chooses the input mode from the connections of its signal
// inlets and adds the routine of that mode.
template <class G>
void signal_dsp64(typename G::T* x, t_object* chain, short* count, double sample_rate, t_clong,
                  t_clong) {
  t_object* self = &x->ob.z_ob;
  find_container(&x->pfft);
  detail::set_in_container(x, x->pfft != nullptr);
  if (!x->pfft) {
    if constexpr (G::kInletsFromContainer) {
      // One signal input, taken as it is.
      detail::set_input_mode(x, kAmplitude);
      if (count[0] != 0) add_perform(chain, self, G::routine(x, kAmplitude));
    } else {
      detail::set_input_mode(x, kNothingConnected);
      detail::without_routine<G>(x, chain);
    }
    return;
  }
  if constexpr (G::kSetUpUnderLock) {
    LockGuard guard(x->lock);
    detail::read_context<G>(x, sample_rate);
  } else {
    detail::read_context<G>(x, sample_rate);
  }
  // z_count is the host's count of the object's signal inlets.
  const t_int32 mode = input_mode_from(count, x->ob.z_count);
  detail::set_input_mode(x, mode);
  const t_perfroutine64 routine =
      mode != kNothingConnected && detail::buffers_ready<G>(x) ? G::routine(x, mode) : nullptr;
  if (routine)
    add_perform(chain, self, routine);
  else
    detail::without_routine<G>(x, chain);
  G::after_set_up(x);
}

template <class G>
void signal_assist(typename G::T* x, void*, t_clong direction, t_clong index, char* s) {
  write_assist(s, kNotConnected);
  if (direction == ASSIST_INLET)
    G::assist_inlet(x, index, s);
  else
    G::assist_outlet(x, index, s);
}

template <class G>
int signal_main() {
  using T = typename G::T;
  t_class* c = class_new(G::kClassName, as_method(signal_new<G>), as_method(signal_free<G>),
                         sizeof(T), nullptr, A_GIMME, 0);
  if constexpr (G::kDspInitFirst) class_dspinit(c);
  common_class_setup(c);
  if constexpr (!G::kDspInitFirst) class_dspinit(c);
  class_addmethod(c, as_method(signal_dsp64<G>), "dsp64", A_CANT, 0);
  class_addmethod(c, as_method(signal_assist<G>), "assist", A_CANT, 0);
  add_splash_attribute(c, offsetof(T, splash));
  G::Attributes::declare(c);
  intern_container_symbol();
  register_class(c);
  return 0;
}

// Frame-value output: the routines compute one value from the frame and
// write it into every value of output vector 0. G::amplitude_value(x, in,
// n) takes the amplitudes of the left inlet, G::power_value(x, re, im, n)
// the real and imaginary parts.
template <class G>
KIV_VECTOR_CLONES void amplitude_frame_value(typename G::T* x, t_object*, double** ins, t_clong,
                                             double** outs, t_clong, t_clong n, t_clong, void*) {
  const auto bins = static_cast<t_int32>(n);
  fill(outs[0], bins, G::amplitude_value(x, ins[0], bins));
}

template <class G>
KIV_VECTOR_CLONES void power_frame_value(typename G::T* x, t_object*, double** ins, t_clong,
                                         double** outs, t_clong, t_clong n, t_clong, void*) {
  const auto bins = static_cast<t_int32>(n);
  fill(outs[0], bins, G::power_value(x, ins[0], ins[1], bins));
}

// The frame-value routine of an input mode.
template <class G>
t_perfroutine64 frame_value_routine(t_int32 mode) {
  return mode == kRealImag ? as_perform(power_frame_value<G>)
                           : as_perform(amplitude_frame_value<G>);
}

template <class G, class R>
t_perfroutine64 SignalObject<G, R>::routine(T*, t_int32 mode) {
  return frame_value_routine<G>(mode);
}

}  // namespace kiv::frame
