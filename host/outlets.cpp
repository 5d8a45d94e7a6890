// Outlets: signal outlets for the DSP chain, message outlets delivered to
// connected objects and to the program's sinks.
#include <cstring>
#include <new>

#include "internal.h"

using namespace kiv::host::detail;
using kiv::host::ConsoleLine;

namespace kiv::host::detail {

namespace {

void free_outlet(t_object* o) { reinterpret_cast<HostOutlet*>(o)->~HostOutlet(); }

}  // namespace

void register_outlet_class(State& s) {
  s.outlet_class =
      builtin_class("outlet", reinterpret_cast<method>(free_outlet), sizeof(HostOutlet));
}

void deliver(HostOutlet* outlet, t_symbol* selector, t_clong ac, const t_atom* av) {
  State* s = state();
  if (!s || !outlet) return;
  if (!outlet->targets.empty()) {
    const t_common_symbols_table* common = common_symbols_gettable();
    // Copies: a target may write its atoms, or change the connections.
    std::vector<t_atom> atoms(av, av + ac);
    for (t_object* target : std::vector<t_object*>(outlet->targets)) {
      t_symbol* sel = selector;
      // A number goes to a list method when the target has no method of its own for it.
      if ((sel == common->s_float || sel == common->s_int) && !class_of(target)->find_method(sel) &&
          class_of(target)->find_method(common->s_list))
        sel = common->s_list;
      typedmess(target, sel, static_cast<short>(ac), atoms.data());
    }
  }
  const Sink* sink = outlet->owner_info->sink.load(std::memory_order_acquire);
  if (!sink) return;
  // The sink sees the message as it is sent: the selector's name and the
  // sender's atoms, nothing copied.
  (*sink)(outlet->owner, MessageView{outlet->index, selector->s_name,
                                     std::span<const t_atom>(av, static_cast<std::size_t>(ac))});
}

}  // namespace kiv::host::detail

namespace {

HostOutlet* as_outlet(void* o) {
  auto* obj = static_cast<t_object*>(o);
  State* s = state();
  if (!obj || !s || class_of(obj) != s->outlet_class) return nullptr;
  return reinterpret_cast<HostOutlet*>(obj);
}

}  // namespace

extern "C" {

// Each new outlet becomes the leftmost one.
void* outlet_new(void* x, const char* type) {
  State* s = state();
  if (recording_calls()) note_call({"outlet_new", type ? type : "(no type)"});
  auto* owner = static_cast<t_object*>(x);
  InstanceInfo* inf = info(owner);
  if (!s || !inf) return nullptr;
  void* mem = builtin_alloc(s->outlet_class);
  if (!mem) return nullptr;
  auto* outlet = new (mem) HostOutlet();
  init_builtin_header(&outlet->ob, s->outlet_class);
  outlet->owner = owner;
  outlet->owner_info = inf;
  outlet->signal = type && std::strcmp(type, "signal") == 0;
  auto& outlets = inf->outlets;
  outlets.insert(outlets.begin(), outlet);
  for (std::size_t i = 0; i < outlets.size(); ++i) outlets[i]->index = static_cast<int>(i);
  // The header's outlet list starts at the leftmost outlet.
  set_outlet_list(inf, outlet);
  return outlet;
}

void* outlet_list(void* o, t_symbol* s, short ac, t_atom* av) {
  HostOutlet* outlet = as_outlet(o);
  if (!outlet) return nullptr;
  if (ac < 0 || (ac > 0 && !av)) {
    post(ConsoleLine::Kind::kError, outlet->owner,
         "refused to send a list with a count of " + std::to_string(ac));
    return nullptr;
  }
  deliver(outlet, s ? s : common_symbols_gettable()->s_list, ac, av);
  return nullptr;
}

void* outlet_float(void* o, double f) {
  HostOutlet* outlet = as_outlet(o);
  if (!outlet) return nullptr;
  t_atom a;
  atom_setfloat(&a, f);
  deliver(outlet, common_symbols_gettable()->s_float, 1, &a);
  return nullptr;
}

void* outlet_anything(void* o, t_symbol* s, short ac, t_atom* av) {
  HostOutlet* outlet = as_outlet(o);
  if (!outlet || !s) return nullptr;
  if (ac < 0 || (ac > 0 && !av)) {
    post(ConsoleLine::Kind::kError, outlet->owner,
         "refused to send a message with a count of " + std::to_string(ac));
    return nullptr;
  }
  deliver(outlet, s, ac, av);
  return nullptr;
}

}  // extern "C"
