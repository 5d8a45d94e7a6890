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

int outlet_index(HostOutlet* outlet) {
  const auto& outlets = info(outlet->owner)->outlets;
  for (std::size_t i = 0; i < outlets.size(); ++i)
    if (outlets[i] == outlet) return static_cast<int>(i);
  return -1;
}

}  // namespace

void register_outlet_class(State& s) {
  s.outlet_class =
      builtin_class("outlet", reinterpret_cast<method>(free_outlet), sizeof(HostOutlet));
}

void deliver(HostOutlet* outlet, t_symbol* selector, std::int32_t ac, const t_atom* av) {
  State* s = state();
  if (!s || !outlet) return;
  if (!outlet->targets.empty()) {
    // Copies: a target may write its atoms, or change the connections.
    std::vector<t_atom> atoms(av, av + ac);
    for (t_object* target : std::vector<t_object*>(outlet->targets)) {
      t_symbol* sel = selector;
      // A number goes to a list method when the target has no method of its own for it.
      if (!target->o_class->find_method(sel->s_name) && target->o_class->find_method("list") &&
          (std::strcmp(sel->s_name, "float") == 0 || std::strcmp(sel->s_name, "int") == 0))
        sel = gensym("list");
      typedmess(target, sel, static_cast<short>(ac), atoms.data());
    }
  }
  Sink sink;
  {
    std::lock_guard lock(s->sinks_mutex);
    auto it = s->sinks.find(outlet->owner);
    if (it != s->sinks.end()) sink = it->second;
  }
  if (!sink) return;
  // The message handed to the sink is kept from one message to the next, so
  // that its storage is reused; a message a sink sends in turn takes the
  // next one.
  thread_local std::vector<std::unique_ptr<Message>> kept;
  thread_local std::size_t depth = 0;
  if (kept.size() <= depth) kept.push_back(std::make_unique<Message>());
  Message& m = *kept[depth];
  m.outlet = outlet_index(outlet);
  m.selector.assign(selector->s_name);
  m.atoms.assign(av, av + ac);
  ++depth;
  try {
    sink(outlet->owner, m);
  } catch (...) {
    --depth;
    throw;
  }
  --depth;
}

}  // namespace kiv::host::detail

namespace {

HostOutlet* as_outlet(void* o) {
  auto* obj = static_cast<t_object*>(o);
  State* s = state();
  if (!obj || !s || obj->o_class != s->outlet_class) return nullptr;
  return reinterpret_cast<HostOutlet*>(obj);
}

}  // namespace

extern "C" {

// Each new outlet becomes the leftmost one.
void* outlet_new(void* x, const char* type) {
  State* s = state();
  auto* owner = static_cast<t_object*>(x);
  if (!s || !owner || !owner->o_host) return nullptr;
  void* mem = builtin_alloc(s->outlet_class);
  if (!mem) return nullptr;
  auto* outlet = new (mem) HostOutlet();
  outlet->ob.o_class = s->outlet_class;
  outlet->owner = owner;
  outlet->signal = type && std::strcmp(type, "signal") == 0;
  auto& outlets = info(owner)->outlets;
  outlets.insert(outlets.begin(), outlet);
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
  deliver(outlet, s ? s : gensym("list"), ac, av);
  return nullptr;
}

void* outlet_float(void* o, double f) {
  HostOutlet* outlet = as_outlet(o);
  if (!outlet) return nullptr;
  t_atom a;
  atom_setfloat(&a, f);
  deliver(outlet, gensym("float"), 1, &a);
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
