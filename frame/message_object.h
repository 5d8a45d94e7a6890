// The lifecycle the message objects share, written once: main, new,
// free and assist. Each answers lists with its own "list" method.
//
// A class's glue is a struct G that derives from MessageObject<G, its
// record> and declares again only what the class does otherwise. Every
// choice is made when the plug-in is compiled, so a plug-in calls (and
// imports) only the host operations it uses.
#pragma once

#include <stddef.h>

#include "frame/attribute.h"
#include "frame/frame.h"
#include "frame/max_api.h"

namespace kiv::frame {

template <class G, class Record>
struct MessageObject {
  using T = Record;

  // A class declares its name, kClassName; its "list" method, static void
  // list(T* x, t_symbol* s, t_clong argc, t_atom* argv); its outlets,
  // kOutlets, the record's outlet fields in the order new makes them (the
  // last made is the leftmost); its assist texts, kInletText and
  // kOutletTexts, one per outlet number from 0, the last standing for
  // every other number.

  // new applies the "@name value" settings typed into the box.
  static constexpr bool kBoxArguments = true;
  // new makes the outlets after the box arguments instead of before.
  static constexpr bool kOutletsAfterBoxArguments = false;
  using Attributes = frame::Attributes<>;

  // new, after the initial attribute values, before the outlets: the
  // class's own fields and resources. On failure it frees x and returns
  // false.
  static bool init(T*) { return true; }
  // free, after the splash teardown.
  static void release(T*) {}
};

namespace detail {

template <class G>
void make_outlets(typename G::T* x) {
  for (auto outlet : G::kOutlets) x->*outlet = outlet_new(x, nullptr);
}

}  // namespace detail

template <class G>
void* message_new(t_symbol*, t_clong argc, t_atom* argv) {
  using T = typename G::T;
  auto* x = static_cast<T*>(object_alloc(plugin.cls));
  if (!x) return nullptr;
  G::Attributes::write_initial(x);
  if (!G::init(x)) return nullptr;
  if constexpr (!G::kOutletsAfterBoxArguments) detail::make_outlets<G>(x);
  if constexpr (G::kBoxArguments) process_box_args(x, argc, argv);
  if constexpr (G::kOutletsAfterBoxArguments) detail::make_outlets<G>(x);
  return finish_new(&x->ob);
}

template <class G>
void message_free(typename G::T* x) {
  splash_teardown(&x->ob);
  G::release(x);
}

// Message classes write no default text: the inlet's text, or the text of
// the outlet number.
template <class G>
void message_assist(typename G::T*, void*, t_clong direction, t_clong index, char* s) {
  if (direction == ASSIST_INLET) {
    write_assist(s, G::kInletText);
    return;
  }
  const char* text = G::kOutletTexts.back();
  for (size_t i = 0; i + 1 < G::kOutletTexts.size(); ++i)
    if (index == static_cast<t_clong>(i)) text = G::kOutletTexts[i];
  write_assist(s, text);
}

template <class G>
int message_main() {
  using T = typename G::T;
  t_class* c = class_new(G::kClassName, as_method(message_new<G>), as_method(message_free<G>),
                         sizeof(T), nullptr, A_GIMME, 0);
  common_class_setup(c);
  class_addmethod(c, as_method(G::list), "list", A_GIMME, 0);
  class_addmethod(c, as_method(message_assist<G>), "assist", A_CANT, 0);
  add_splash_attribute(c, offsetof(T, splash));
  G::Attributes::declare(c);
  register_class(c);
  return 0;
}

}  // namespace kiv::frame
