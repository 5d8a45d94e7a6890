// Signal processing: the signal-object header, the spectral container and
// DSP chains.
#include <algorithm>
#include <cstdlib>
#include <new>
#include <stdexcept>

#include "internal.h"

using namespace kiv::host::detail;
using kiv::host::ConsoleLine;

namespace kiv::host {

struct DspChain::Impl {
  struct Entry {
    t_object* object = nullptr;
    InstanceInfo* info = nullptr;  // the host's record of the object, for the header guard
    bool alive = true;
    std::vector<bool> connected;
    std::vector<short> counts;
    std::vector<std::vector<double>> ins, outs;
    std::vector<const double*> shared;  // per inlet: the caller's vector it reads, or null
    // Unconnected inlets whose own vectors the caller was handed: they are
    // cleared before every frame. The others hold the zeros they were made
    // with, since objects never write their inlets.
    std::vector<std::size_t> zero_fill;
    std::vector<double*> in_ptrs, out_ptrs;
    t_perfroutine64 routine = nullptr;
    t_clong flags = 0;
    void* userparam = nullptr;
  };
  double sample_rate = 0.0;
  const Container* container = nullptr;
  std::int32_t capacity = 0;
  std::vector<Entry> entries;
  bool running = false;
  t_object* chain_object = nullptr;
  Entry* building = nullptr;
};

}  // namespace kiv::host

namespace {

using Impl = kiv::host::DspChain::Impl;

// The vectors a routine is handed: an inlet's own, or the caller's it shares.
// Routines read their inlets and never write them.
void refresh_pointers(Impl::Entry& e) {
  for (std::size_t i = 0; i < e.ins.size(); ++i)
    e.in_ptrs[i] = e.shared[i] ? const_cast<double*>(e.shared[i]) : e.ins[i].data();
  for (std::size_t i = 0; i < e.outs.size(); ++i) e.out_ptrs[i] = e.outs[i].data();
}

struct HostChainObject {
  t_object ob;
  Impl* impl;
};

// "dsp_add64": chain, object, routine, flags, user parameter.
void* chain_dsp_add64(HostChainObject* chain, t_object* x, void* routine, void* flags,
                      void* userparam) {
  Impl::Entry* e = chain->impl->building;
  if (!e || e->object != x) return nullptr;
  e->routine = reinterpret_cast<t_perfroutine64>(routine);
  e->flags = static_cast<t_clong>(reinterpret_cast<std::intptr_t>(flags));
  e->userparam = userparam;
  return nullptr;
}

}  // namespace

namespace kiv::host::detail {

void register_dsp_classes(State& s) {
  s.chain_class = builtin_class("dspchain", nullptr, sizeof(HostChainObject));
  add_builtin_method(s.chain_class, "dsp_add64", reinterpret_cast<method>(chain_dsp_add64), A_CANT);
  s.container_class = builtin_class("pfft~", nullptr, sizeof(t_pfftpub));
  s.proxy_class = builtin_class("proxy", nullptr, sizeof(HostProxy));
}

void free_proxies(InstanceInfo* inf) {
  for (HostProxy* p : inf->proxies) std::free(p);
  inf->proxies.clear();
}

void drop_from_chains(t_object* x) {
  State* s = state();
  if (!s) return;
  for (Impl* impl : s->chains)
    for (auto& e : impl->entries)
      if (e.object == x) {
        e.alive = false;
        e.routine = nullptr;
      }
}

}  // namespace kiv::host::detail

extern "C" {

// Fills the host's part of the signal-object header: the signal inlets in
// z_count, the proxies of inlets 1, 2, … in z_proxy, z_disabled cleared.
// z_in is the proxies' place for the number of the inlet a message came in
// at: it keeps what it holds (0 from the allocation).
void z_dsp_setup(t_pxobject* x, t_clong nsignals) {
  if (recording_calls()) note_call({"z_dsp_setup", std::to_string(nsignals)});
  if (!x) return;
  InstanceInfo* inf = info(&x->z_ob);
  State* s = state();
  HostProxy* first = nullptr;
  if (inf && s) {
    free_proxies(inf);
    for (t_clong i = nsignals - 1; i >= 1; --i) {
      auto* p = reinterpret_cast<HostProxy*>(builtin_alloc(s->proxy_class));
      if (!p) throw std::bad_alloc();
      p->owner = &x->z_ob;
      p->number = i;
      p->stuffloc = &x->z_in;
      p->next = first;
      first = p;
      inf->proxies.insert(inf->proxies.begin(), p);
    }
  }
  x->z_proxy = first;
  x->z_count = static_cast<short>(nsignals);
  x->z_disabled = 0;
  if (inf) {
    inf->signal_inlets = nsignals;
    inf->header.z_proxy = x->z_proxy;
    inf->header.z_count = x->z_count;
    inf->header.z_disabled = x->z_disabled;
  }
}

void z_dsp_free(t_pxobject* x) {
  if (recording_calls()) note_call({"z_dsp_free"});
  if (!x) return;
  drop_from_chains(&x->z_ob);
}

int sys_getdspstate(void) {
  State* s = state();
  return s ? s->dsp_state.load() : 0;
}

}  // extern "C"

namespace kiv::host {

Container::Container(std::int32_t fft_size, std::int32_t hop_size) {
  State* s = state();
  if (!s) throw std::logic_error("a container needs a running host");
  object_ = builtin_alloc(s->container_class);
  if (!object_) throw std::bad_alloc();
  // The public record: no patchers or chain of its own here, the frames
  // start at offset 0, half the spectrum.
  auto* pub = reinterpret_cast<t_pfftpub*>(object_);
  pub->x_fftsize = fft_size;
  pub->x_ffthop = hop_size;
}

Container::~Container() { std::free(object_); }

DspChain::DspChain(double sample_rate, const Container* container, std::int32_t vector_size)
    : impl_(std::make_unique<Impl>()) {
  State* s = state();
  if (!s) throw std::logic_error("a DSP chain needs a running host");
  impl_->sample_rate = sample_rate;
  impl_->container = container;
  // Inside a container a vector holds up to the FFT size of its record.
  const auto* pub = container ? reinterpret_cast<const t_pfftpub*>(container->object()) : nullptr;
  impl_->capacity =
      std::max<std::int32_t>(pub ? static_cast<std::int32_t>(pub->x_fftsize) : vector_size, 0);
  auto* chain = reinterpret_cast<HostChainObject*>(builtin_alloc(s->chain_class));
  if (!chain) throw std::bad_alloc();
  chain->impl = impl_.get();
  impl_->chain_object = &chain->ob;
  s->chains.insert(impl_.get());
}

DspChain::~DspChain() {
  stop();
  if (State* s = state()) s->chains.erase(impl_.get());
  std::free(impl_->chain_object);
}

int DspChain::add(t_object* object, std::vector<bool> connected) {
  Impl::Entry e;
  e.object = object;
  InstanceInfo* inf = info(object);
  e.info = inf;
  const int inlets = static_cast<int>(inf->signal_inlets);
  int outlets = 0;
  for (HostOutlet* o : inf->outlets) outlets += o->signal ? 1 : 0;
  connected.resize(static_cast<std::size_t>(inlets), false);
  e.connected = connected;
  // One count per signal inlet, as many as the object has: an object with
  // one inlet that reads a second count reads past the array.
  e.counts.assign(static_cast<std::size_t>(inlets), 0);
  for (int i = 0; i < inlets; ++i)
    e.counts[static_cast<std::size_t>(i)] = connected[static_cast<std::size_t>(i)] ? 1 : 0;
  const auto cap = static_cast<std::size_t>(impl_->capacity);
  e.ins.assign(static_cast<std::size_t>(inlets), std::vector<double>(cap, 0.0));
  e.shared.assign(static_cast<std::size_t>(inlets), nullptr);
  e.outs.assign(static_cast<std::size_t>(outlets), std::vector<double>(cap, 0.0));
  impl_->entries.push_back(std::move(e));
  auto& back = impl_->entries.back();
  back.in_ptrs.resize(back.ins.size());
  back.out_ptrs.resize(back.outs.size());
  // Entries moved when the vector grew: refresh every pointer table.
  for (auto& entry : impl_->entries) refresh_pointers(entry);
  return static_cast<int>(impl_->entries.size()) - 1;
}

void DspChain::share_input(int index, int inlet, const double* values) {
  Impl::Entry& e = impl_->entries.at(static_cast<std::size_t>(index));
  e.shared.at(static_cast<std::size_t>(inlet)) = values;
  refresh_pointers(e);
}

namespace {

// What "__pfft~__" holds while the chain inside a container is built.
t_object* bound_during_build(State& s, const Container* container) {
  if (!container) return nullptr;
  switch (s.container_binding) {
    case ContainerBinding::kAtCreation:
      return nullptr;
    case ContainerBinding::kDuringDspBuild:
      return container->object();
    case ContainerBinding::kOtherDuringDspBuild:
      break;
  }
  if (!s.other_container) s.other_container = builtin_alloc(s.container_class);
  if (!s.other_container) throw std::bad_alloc();
  // Sizes an object taking this container would show in what it computes.
  const auto* own = reinterpret_cast<const t_pfftpub*>(container->object());
  auto* other = reinterpret_cast<t_pfftpub*>(s.other_container);
  other->x_fftsize = 2 * own->x_fftsize;
  other->x_ffthop = own->x_ffthop;
  return s.other_container;
}

}  // namespace

void DspChain::start() {
  State* s = state();
  if (!impl_->running) s->dsp_state.fetch_add(1);
  impl_->running = true;
  t_symbol* bound = gensym("__pfft~__");
  t_object* previous = bound->s_thing;
  bound->s_thing = bound_during_build(*s, impl_->container);
  for (auto& e : impl_->entries) {
    e.routine = nullptr;
    for (auto& v : e.outs) std::fill(v.begin(), v.end(), 0.0);
    if (!e.alive) continue;
    const HostMethod* m = class_of(e.object)->find_method("dsp64");
    if (!m || !m->fn) continue;
    impl_->building = &e;
    reinterpret_cast<t_dsp64method>(m->fn)(e.object, impl_->chain_object, e.counts.data(),
                                           impl_->sample_rate, impl_->capacity, 0);
    impl_->building = nullptr;
    guard(e.info, "dsp64");
  }
  bound->s_thing = previous;
}

void DspChain::stop() {
  if (!impl_->running) return;
  impl_->running = false;
  if (State* s = state()) s->dsp_state.fetch_sub(1);
}

std::int32_t DspChain::capacity() const { return impl_->capacity; }

std::span<double> DspChain::input(int index, int inlet) {
  Impl::Entry& e = impl_->entries.at(static_cast<std::size_t>(index));
  const auto i = static_cast<std::size_t>(inlet);
  std::span<double> v = e.ins.at(i);
  if (!e.connected[i] && std::find(e.zero_fill.begin(), e.zero_fill.end(), i) == e.zero_fill.end())
    e.zero_fill.push_back(i);
  return v;
}

std::span<const double> DspChain::output(int index, int outlet) {
  return impl_->entries.at(static_cast<std::size_t>(index))
      .outs.at(static_cast<std::size_t>(outlet));
}

int DspChain::signal_inlets(int index) const {
  return static_cast<int>(impl_->entries.at(static_cast<std::size_t>(index)).ins.size());
}

int DspChain::signal_outlets(int index) const {
  return static_cast<int>(impl_->entries.at(static_cast<std::size_t>(index)).outs.size());
}

bool DspChain::has_routine(int index) const {
  return impl_->entries.at(static_cast<std::size_t>(index)).routine != nullptr;
}

bool DspChain::tick(std::int32_t n) {
  if (!impl_->running) return false;
  if (n < 0 || n > impl_->capacity) {
    post(ConsoleLine::Kind::kError, nullptr,
         "a frame of " + std::to_string(n) + " values does not fit vectors of " +
             std::to_string(impl_->capacity) + (impl_->container ? " (the FFT size)" : ""));
    return false;
  }
  for (auto& e : impl_->entries) {
    if (!e.alive || !e.routine) continue;
    // Unconnected inlets carry zeros.
    for (std::size_t i : e.zero_fill) std::fill_n(e.ins[i].begin(), n, 0.0);
    e.routine(e.object, impl_->chain_object, e.in_ptrs.data(),
              static_cast<t_clong>(e.in_ptrs.size()), e.out_ptrs.data(),
              static_cast<t_clong>(e.out_ptrs.size()), n, e.flags, e.userparam);
    guard(e.info, "perform routine");
  }
  return true;
}

}  // namespace kiv::host
