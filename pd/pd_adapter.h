// The Pd adapter: what every Pd external of the collection shares. A class
// of the collection is written for Pd as a small glue struct G (pd/classes/)
// that names its declaration's attributes, its state and its kernel calls;
// the functions here make the Pd class from it: the setup function's
// class_new, a method per attribute (a message named as the attribute sets
// it), the "@name value" creation arguments, the inlets and outlets, the DSP
// set-up and the perform routine, and the clock that sends lists.
//
// Compiled against m_pd.h only: no header of the Max adapter (frame/) is
// seen here. Pd's samples and message floats are 32-bit; the kernels stay
// in double, so the adapter widens every frame and narrows every result.
#pragma once

#include <m_pd.h>
#include <math.h>
#include <stdint.h>

#include <span>
#include <type_traits>
#include <vector>

#include "declaration/declaration.h"
#include "declaration/frame_bins.h"

// The one symbol an external exports: its setup function, which Pd finds by
// the class name ("kiv.rolloff~" gives setup_kiv0x2erolloff_tilde).
#define KIV_PD_SETUP(function) extern "C" __attribute__((visibility("default"))) void function(void)

namespace kiv::pd {

// How the signal inlets are connected, read from the patch at DSP set-up.
enum InputMode : int32_t {
  kNothingConnected = 0,
  kAmplitude = 1,  // left inlet only: one amplitude per bin
  kRealImag = 2,   // both inlets: real and imaginary parts
};

// What a signal object knows of its frames, read at every DSP set-up. In a
// subpatch with [block~ N K] a signal object sees blocks of N samples at K
// times the sample rate: the FFT size is N, the hop N / K, and the frame
// [rfft~] gives holds the N / 2 bins 0 ... N/2 - 1 in its first N / 2 values.
struct Context {
  int32_t fft_size = 0;
  int32_t hop_size = 0;
  int32_t overlap = 0;
  double sr = 0.0;
  int32_t mode = kNothingConnected;
  int32_t bins = 0;  // N / 2
};

// A frame's bins as an analysis reads them, as the Max adapter hands them
// over too.
using declaration::AmplitudeBins;
using declaration::MagnitudeBins;
using declaration::PowerBins;

// What a message sets, stored as the Max host stores it.
using declaration::as_declared;
using declaration::saturate;

// The declared range applied to a value set; not-a-number becomes the
// bound in force.
inline double clipped(const declaration::Range& r, double v) {
  if (!r.use_min && !r.use_max) return v;
  if (isnan(v)) v = r.use_min ? r.min : r.max;
  if (r.use_min && v < r.min) v = r.min;
  if (r.use_max && v > r.max) v = r.max;
  return v;
}

// An attribute of the class's state S: its declaration, what a value set
// does, given the values in range (the class's rule, or a plain store), and
// how the starting value is written (null: as a value set is).
template <class S>
struct Bound {
  using Set = void (*)(S& s, const Context& c, std::span<const double> values);
  const declaration::Attribute* decl;
  Set set;
  Set start = nullptr;
};

// The plain store: the first value, of the declared type, into the field.
template <auto Field>
void store(auto& s, const Context&, std::span<const double> values) {
  if (values.empty()) return;
  using V = std::remove_reference_t<decltype(s.*Field)>;
  s.*Field = static_cast<V>(values[0]);
}

template <class S>
constexpr Bound<S> bind(const declaration::Attribute& d, typename Bound<S>::Set set,
                        typename Bound<S>::Set start = nullptr) {
  return {&d, set, start};
}

// Sets an attribute from the atoms of a message or of the creation
// arguments: numbers only (a symbol leaves it unchanged, as in Max), each
// clipped to the declared range and, where the class has no rule of its
// own, turned into the declared type.
template <class S>
void set_attribute(t_object* x, const Bound<S>& b, S& s, const Context& c, int argc,
                   const t_atom* argv) {
  std::vector<double> values;
  for (int i = 0; i < argc; ++i) {
    if (argv[i].a_type != A_FLOAT) {
      pd_error(x, "attribute \"%s\" takes numbers; left unchanged", b.decl->name);
      return;
    }
    double v = clipped(b.decl->range, atom_getfloat(&argv[i]));
    if (!b.decl->own_rule) v = as_declared(b.decl->type, v);
    values.push_back(v);
  }
  if (values.empty()) return;
  if (b.decl->max_count == 0 && !b.decl->own_rule) values.resize(1);
  b.set(s, c, values);
}

// The starting value an attribute declares, before the creation arguments.
template <class S>
void start_attribute(const Bound<S>& b, S& s, const Context& c) {
  if (!b.decl->starts) return;
  const auto set = b.start ? b.start : b.set;
  if (b.decl->max_count > 0) {
    set(s, c, b.decl->initial_values);
  } else {
    const double v = b.decl->initial;
    set(s, c, std::span<const double>(&v, 1));
  }
}

// The "@name value ..." settings of the creation arguments, in the order
// written: f(name, count, atoms) for each; what comes before the first
// "@name" is not an attribute setting.
template <class F>
void for_each_setting(int argc, const t_atom* argv, F f) {
  auto is_name = [](const t_atom& a) {
    return a.a_type == A_SYMBOL && a.a_w.w_symbol->s_name[0] == '@';
  };
  int i = 0;
  while (i < argc && !is_name(argv[i])) ++i;
  while (i < argc) {
    int j = i + 1;
    while (j < argc && !is_name(argv[j])) ++j;
    f(argv[i].a_w.w_symbol->s_name + 1, j - i - 1, argv + i + 1);
    i = j;
  }
}

// Whether anything is connected to signal inlet `inlet` of x in its patch.
// Pd does not say it to the DSP method (an unconnected signal inlet reads
// zeros): the patch's connections tell it.
bool inlet_connected(t_canvas* canvas, t_object* x, int inlet);

// Pd registers and calls methods through plain function pointers; these
// casts go through the generic function type.
template <class F>
t_method as_method(F f) {
  return reinterpret_cast<t_method>(reinterpret_cast<void (*)()>(f));
}
template <class F>
t_newmethod as_new(F f) {
  return reinterpret_cast<t_newmethod>(reinterpret_cast<void (*)()>(f));
}

}  // namespace kiv::pd
