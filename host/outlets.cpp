// Outlets: signal outlets for the DSP chain, message outlets delivered to
// connected objects and to the program's sinks.
#include <cstring>
#include <memory>
#include <new>

#include "internal.h"

using namespace kiv::host::detail;
using kiv::host::ConsoleLine;

namespace kiv::host::detail {

namespace {

void free_outlet(t_object* o) { reinterpret_cast<HostOutlet*>(o)->~HostOutlet(); }

// The record of the delivery running on this thread, if any: a plain
// pointer, set by the outermost delivery while it runs.
thread_local SinkMessages* current_sink_messages = nullptr;

// Lends this thread a record for the outermost delivery, from the host's
// idle records or a new one, and gives it back when that delivery ends, by
// return or by exception. A nested delivery uses the record already lent.
class SinkMessagesLoan {
 public:
  explicit SinkMessagesLoan(State& s) : s_(s) {
    if (current_sink_messages) return;
    {
      std::lock_guard lock(s_.sink_messages_mutex);
      if (!s_.idle_sink_messages.empty()) {
        lent_ = std::move(s_.idle_sink_messages.back());
        s_.idle_sink_messages.pop_back();
      }
    }
    if (!lent_) lent_ = std::make_unique<SinkMessages>();
    current_sink_messages = lent_.get();
  }
  ~SinkMessagesLoan() {
    if (!lent_) return;
    current_sink_messages = nullptr;
    std::lock_guard lock(s_.sink_messages_mutex);
    s_.idle_sink_messages.push_back(std::move(lent_));
  }
  SinkMessagesLoan(const SinkMessagesLoan&) = delete;
  SinkMessagesLoan& operator=(const SinkMessagesLoan&) = delete;
  SinkMessages& get() { return *current_sink_messages; }

 private:
  State& s_;
  std::unique_ptr<SinkMessages> lent_;  // held by the outermost delivery only
};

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
  SinkMessagesLoan loan(*s);
  SinkMessages& k = loan.get();
  if (k.slots.size() <= k.depth) k.slots.push_back(std::make_unique<SinkMessages::Slot>());
  SinkMessages::Slot& slot = *k.slots[k.depth];
  Message& m = slot.message;
  m.outlet = outlet->index;
  if (slot.selector != selector) {
    m.selector.assign(selector->s_name);
    slot.selector = selector;
  }
  m.atoms.assign(av, av + ac);
  ++k.depth;
  try {
    (*sink)(outlet->owner, m);
  } catch (...) {
    --k.depth;
    throw;
  }
  --k.depth;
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
