// The lifecycles of the Pd externals, written once: a signal class and a
// message class made from a glue struct G.
//
// G declares: kClassName; State, the class's own fields (attribute values,
// buffers); kAttributes, an array of pd::Bound<State> in the order the
// class declares them; kBoxArguments, whether the "@name value" creation
// arguments apply (as in the Max object).
//
// A signal class's G adds kSignalOutlets (0: one list outlet) and
// frame(state, context, re, im, n, out), which gets the frame's first N / 2
// values widened to double (re alone in amplitude mode) and writes its
// results through out; prepare(state, context) runs at every DSP set-up.
// A message class's G adds kOutlets and list(state, argc, argv, out).
#pragma once

#include <m_pd.h>
#include <math.h>
#include <stdint.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "pd/pd_adapter.h"

namespace kiv::pd {

namespace detail {

template <class G>
using State = typename G::State;

template <class G>
const Bound<State<G>>* find_bound(std::string_view name) {
  for (const auto& b : G::kAttributes)
    if (name == b.decl->name) return &b;
  return nullptr;
}

// new: the declared starting values, then the creation arguments.
template <class G>
void start(t_object* x, State<G>& s, const Context& c, int argc, const t_atom* argv) {
  for (const auto& b : G::kAttributes) start_attribute(b, s, c);
  if constexpr (requires { G::init(s); }) G::init(s);
  if (!G::kBoxArguments) return;
  for_each_setting(argc, argv, [&](const char* name, int count, const t_atom* atoms) {
    const Bound<State<G>>* b = find_bound<G>(name);
    if (!b)
      pd_error(x, "%s: no attribute \"%s\"", G::kClassName, name);
    else if (count == 0)
      pd_error(x, "%s: attribute \"%s\" given no value", G::kClassName, name);
    else
      set_attribute(x, *b, s, c, count, atoms);
  });
}

}  // namespace detail

// ---- Signal classes ----

template <class G>
struct SignalObject {
  t_object ob;
  t_float f;  // the left inlet's float, which Pd keeps
  struct Parts {
    detail::State<G> state{};
    Context context{};
    t_canvas* canvas = nullptr;
    int block = 0;
    t_sample* ins[2] = {nullptr, nullptr};
    std::vector<t_sample*> outs;
    std::vector<double> re, im;
    std::vector<t_outlet*> outlets;
    t_clock* clock = nullptr;
    std::vector<t_atom> list;  // the list store, sent by the clock
  } * p;
};

template <class G>
inline t_class* signal_class = nullptr;

// What a frame's results go through: frame values over the whole block of
// a signal outlet, per-bin values into its first n values, a list into the
// store (the clock then sends it from the scheduler; a later frame
// overwrites a list not yet sent).
template <class G>
struct SignalOut {
  typename SignalObject<G>::Parts* p;
  void value(int outlet, double v) const {
    std::fill_n(p->outs[static_cast<size_t>(outlet)], p->block, static_cast<t_sample>(v));
  }
  void bins(int outlet, const double* values, int32_t n) const {
    t_sample* out = p->outs[static_cast<size_t>(outlet)];
    for (int32_t k = 0; k < n && k < p->block; ++k) out[k] = static_cast<t_sample>(values[k]);
  }
  void list(const double* values, int32_t count) const {
    p->list.resize(static_cast<size_t>(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i) SETFLOAT(&p->list[static_cast<size_t>(i)], values[i]);
    clock_delay(p->clock, 0);
  }
};

template <class G>
void signal_tick(SignalObject<G>* x) {
  auto* p = x->p;
  if (p->list.empty()) return;
  outlet_list(p->outlets[0], &s_list, static_cast<int>(p->list.size()), p->list.data());
}

template <class G, size_t I>
void signal_attribute(SignalObject<G>* x, t_symbol*, int argc, t_atom* argv) {
  set_attribute(&x->ob, G::kAttributes[I], x->p->state, x->p->context, argc, argv);
}

template <class G>
void* signal_new(t_symbol*, int argc, t_atom* argv) {
  auto* x = reinterpret_cast<SignalObject<G>*>(pd_new(signal_class<G>));
  x->p = new typename SignalObject<G>::Parts();
  auto* p = x->p;
  p->canvas = canvas_getcurrent();
  inlet_new(&x->ob, &x->ob.ob_pd, &s_signal, &s_signal);
  if constexpr (G::kSignalOutlets == 0) {
    p->outlets.push_back(outlet_new(&x->ob, &s_list));
    p->clock = clock_new(x, as_method(signal_tick<G>));
  } else {
    for (int k = 0; k < G::kSignalOutlets; ++k) p->outlets.push_back(outlet_new(&x->ob, &s_signal));
  }
  p->outs.resize(static_cast<size_t>(G::kSignalOutlets));
  detail::start<G>(&x->ob, p->state, p->context, argc, argv);
  return x;
}

template <class G>
void signal_free(SignalObject<G>* x) {
  if (x->p->clock) clock_free(x->p->clock);
  delete x->p;
}

template <class G>
t_int* signal_perform(t_int* w) {
  auto* x = reinterpret_cast<SignalObject<G>*>(w[1]);
  auto* p = x->p;
  const int32_t n = p->context.bins;
  // The inputs are read before any output is written: Pd may hand an
  // outlet the memory of an inlet.
  for (int32_t k = 0; k < n; ++k) {
    p->re[static_cast<size_t>(k)] = p->ins[0][k];
    p->im[static_cast<size_t>(k)] = p->ins[1][k];
  }
  for (t_sample* out : p->outs) std::fill_n(out, p->block, t_sample{0});
  if (p->context.mode != kNothingConnected)
    G::frame(p->state, p->context, p->re.data(),
             p->context.mode == kRealImag ? p->im.data() : nullptr, n, SignalOut<G>{p});
  return w + 2;
}

template <class G>
void signal_dsp(SignalObject<G>* x, t_signal** sp) {
  auto* p = x->p;
  const double pd_sr = sys_getsr();
  const double block_sr = sp[0]->s_sr;
  Context& c = p->context;
  c.overlap = pd_sr > 0.0 ? std::max(1, static_cast<int>(lround(block_sr / pd_sr))) : 1;
  c.sr = block_sr / c.overlap;
  c.fft_size = sp[0]->s_n;
  c.hop_size = c.fft_size / c.overlap;
  c.bins = c.fft_size / 2;
  const bool left = inlet_connected(p->canvas, &x->ob, 0);
  const bool right = inlet_connected(p->canvas, &x->ob, 1);
  c.mode = !left ? kNothingConnected : right ? kRealImag : kAmplitude;
  p->block = sp[0]->s_n;
  p->ins[0] = sp[0]->s_vec;
  p->ins[1] = sp[1]->s_vec;
  for (size_t k = 0; k < p->outs.size(); ++k) p->outs[k] = sp[2 + k]->s_vec;
  p->re.assign(static_cast<size_t>(c.bins), 0.0);
  p->im.assign(static_cast<size_t>(c.bins), 0.0);
  if constexpr (requires { G::prepare(p->state, c); }) G::prepare(p->state, c);
  dsp_add(signal_perform<G>, 1, x);
}

template <class G, size_t... I>
void add_signal_attributes([[maybe_unused]] t_class* c, std::index_sequence<I...>) {
  (class_addmethod(c, as_method(signal_attribute<G, I>), gensym(G::kAttributes[I].decl->name),
                   A_GIMME, 0),
   ...);
}

template <class G>
void signal_setup() {
  t_class* c = class_new(gensym(G::kClassName), as_new(signal_new<G>), as_method(signal_free<G>),
                         sizeof(SignalObject<G>), CLASS_DEFAULT, A_GIMME, 0);
  CLASS_MAINSIGNALIN(c, SignalObject<G>, f);
  class_addmethod(c, as_method(signal_dsp<G>), gensym("dsp"), A_CANT, 0);
  add_signal_attributes<G>(c, std::make_index_sequence<G::kAttributes.size()>{});
  signal_class<G> = c;
}

// ---- Message classes ----

template <class G>
struct MessageObject {
  t_object ob;
  struct Parts {
    detail::State<G> state{};
    Context context{};
    std::vector<t_outlet*> outlets;  // left to right
  } * p;
};

template <class G>
inline t_class* message_class = nullptr;

// What an answer goes through: outlets counted from 0 at the left.
struct MessageOut {
  const std::vector<t_outlet*>* outlets;
  t_object* owner;
  void number(int outlet, double v) const {
    outlet_float((*outlets)[static_cast<size_t>(outlet)], static_cast<t_float>(v));
  }
  void list(int outlet, const double* values, int32_t count) const {
    std::vector<t_atom> atoms(static_cast<size_t>(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i) SETFLOAT(&atoms[static_cast<size_t>(i)], values[i]);
    outlet_list((*outlets)[static_cast<size_t>(outlet)], &s_list, count, atoms.data());
  }
  void message(int outlet, const char* selector, double v) const {
    t_atom a;
    SETFLOAT(&a, v);
    outlet_anything((*outlets)[static_cast<size_t>(outlet)], gensym(selector), 1, &a);
  }
};

template <class G>
void message_list(MessageObject<G>* x, t_symbol*, int argc, t_atom* argv) {
  G::list(x->p->state, argc, argv, MessageOut{&x->p->outlets, &x->ob});
}

// A number or a bang alone is not a list, as in the Max object.
template <class G>
void message_float(MessageObject<G>* x, t_float) {
  pd_error(x, "%s: no method for 'float'", G::kClassName);
}
template <class G>
void message_bang(MessageObject<G>* x) {
  pd_error(x, "%s: no method for 'bang'", G::kClassName);
}

template <class G, size_t I>
void message_attribute(MessageObject<G>* x, t_symbol*, int argc, t_atom* argv) {
  set_attribute(&x->ob, G::kAttributes[I], x->p->state, x->p->context, argc, argv);
}

template <class G>
void* message_new(t_symbol*, int argc, t_atom* argv) {
  auto* x = reinterpret_cast<MessageObject<G>*>(pd_new(message_class<G>));
  x->p = new typename MessageObject<G>::Parts();
  for (int k = 0; k < G::kOutlets; ++k) x->p->outlets.push_back(outlet_new(&x->ob, nullptr));
  detail::start<G>(&x->ob, x->p->state, x->p->context, argc, argv);
  return x;
}

template <class G>
void message_free(MessageObject<G>* x) {
  delete x->p;
}

template <class G, size_t... I>
void add_message_attributes([[maybe_unused]] t_class* c, std::index_sequence<I...>) {
  (class_addmethod(c, as_method(message_attribute<G, I>), gensym(G::kAttributes[I].decl->name),
                   A_GIMME, 0),
   ...);
}

template <class G>
void message_setup() {
  t_class* c = class_new(gensym(G::kClassName), as_new(message_new<G>), as_method(message_free<G>),
                         sizeof(MessageObject<G>), CLASS_DEFAULT, A_GIMME, 0);
  class_addlist(c, as_method(message_list<G>));
  class_addfloat(c, as_method(message_float<G>));
  class_addbang(c, as_method(message_bang<G>));
  add_message_attributes<G>(c, std::make_index_sequence<G::kAttributes.size()>{});
  message_class<G> = c;
}

// The entries of a list that are numbers, in list order: f(i, value), i its
// place in the list.
template <class F>
void for_each_number(int argc, const t_atom* argv, F f) {
  if (argc < 0 || !argv) return;
  for (int i = 0; i < argc; ++i)
    if (argv[i].a_type == A_FLOAT) f(i, static_cast<double>(argv[i].a_w.w_float));
}

inline bool is_number(const t_atom& a) { return a.a_type == A_FLOAT; }

}  // namespace kiv::pd
