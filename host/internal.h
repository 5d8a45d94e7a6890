// The stand-in host's own records: classes, attributes, outlets, instances,
// clocks and the state of the one running host.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host.h"
#include "max_api.h"

struct HostMethod {
  std::string name;
  t_symbol* symbol = nullptr;  // the name interned: messages find their method by it
  method fn = nullptr;
  short type = A_NOTHING;  // first argument type code: A_GIMME, A_CANT, A_NOTHING
};

struct _class;

// What an object's o_messlist points at: its class's message list, which
// leads to the class.
struct _messlist {
  t_class* cls;
};

struct _class {
  _messlist messlist{this};
  std::string name;
  method mnew = nullptr;
  method mfree = nullptr;
  t_clong size = 0;
  bool dsp = false;
  bool builtin = false;  // one of the host's own classes
  std::vector<HostMethod> methods;
  std::vector<t_object*> attributes;  // HostAttribute objects, in declaration order
  const HostMethod* find_method(std::string_view name) const;
  // By the interned selector: a comparison of pointers per method.
  const HostMethod* find_method(const t_symbol* selector) const;
  struct HostAttribute* find_attribute(std::string_view name) const;
  struct HostAttribute* find_attribute(const t_symbol* name) const;
};

struct HostAttribute {
  t_object ob;
  t_symbol* name = nullptr;
  t_symbol* type = nullptr;
  t_clong flags = 0;
  method getter = nullptr;
  method setter = nullptr;
  t_clong offset = 0;
  bool is_array = false;
  t_clong size = 1;
  t_clong offsetcount = 0;
  bool clip_min = false, clip_max = false;
  double min = 0.0, max = 0.0;
  std::vector<std::pair<std::string, std::string>> properties;
};

struct InstanceInfo;

// A proxy inlet: inlet 1, 2, … of a signal object, made by z_dsp_setup.
// Before it hands a message to the object it stores its inlet number where
// the object's header keeps it (z_in), as the host's proxies do; nothing
// resets it afterwards.
struct HostProxy {
  t_object ob;
  t_object* owner = nullptr;
  t_clong number = 0;
  t_clong* stuffloc = nullptr;
  HostProxy* next = nullptr;  // the proxy of the next inlet
};

struct HostOutlet {
  t_object ob;
  t_object* owner = nullptr;
  InstanceInfo* owner_info = nullptr;  // the owner's bookkeeping
  bool signal = false;
  int index = 0;  // 0 = leftmost; renumbered as outlets are added
  std::vector<t_object*> targets;
};

// Per-instance bookkeeping, kept outside the instance (the host's map from
// object to record): the object's header belongs to the host and holds
// only what the host keeps there.
struct InstanceInfo {
  t_object* object = nullptr;
  t_class* cls = nullptr;
  // The header as the host last wrote it. After every call into the plug-in
  // the host compares the object's header with it: the four fields of the
  // object header, and for a signal object z_in, z_proxy, z_disabled and
  // z_count (z_misc is the object's to set).
  t_pxobject header{};
  bool signal = false;
  std::vector<HostOutlet*> outlets;  // leftmost first
  t_clong signal_inlets = 0;
  std::vector<HostProxy*> proxies;  // of inlets 1, 2, …; z_proxy holds the first
  // The program's sink for the instance's messages: read without a lock by
  // whichever thread sends, published with release and read with acquire.
  // Sinks are set under the host's sinks lock; a sink replaced or removed
  // is kept until the instance is freed, since a message on another thread
  // may still be passing through it.
  std::atomic<const kiv::host::Sink*> sink{nullptr};
  std::vector<std::unique_ptr<const kiv::host::Sink>> sinks;  // every sink set, the current last
  // The lane its clocks wait in when armed (null: the scheduler's queue).
  // Read without a lock, then checked under the queue lock of the lane read
  // (see system.cpp); changed under the queue locks of both lanes.
  std::atomic<kiv::host::ClockLane::Impl*> clock_lane{nullptr};
};

struct HostClock {
  t_object ob;
  t_object* owner = nullptr;
  InstanceInfo* owner_info = nullptr;  // null when the owner is not an instance
  t_clockmethod fn = nullptr;
  // Guarded by the queue lock of its owner's lane (the scheduler's queue
  // lock without one): whether it is armed, and the lane it waits in (null:
  // the scheduler's queue).
  bool pending = false;
  kiv::host::ClockLane::Impl* lane = nullptr;
  // True from the moment a run takes it from its queue (under the queue
  // lock) until its routine has returned: freeing the clock waits for it.
  std::atomic<bool> running{false};
};

// A lane's clocks armed and not yet run, oldest first, guarded by its own
// queue lock. Its run lock is held while its clocks run, so that they run
// one at a time; another lane's, or the scheduler's, may run meanwhile on
// another thread, and no lock of the scheduler's is taken.
struct kiv::host::ClockLane::Impl {
  std::mutex queue_mutex;
  std::vector<HostClock*> queue;
  std::mutex run;
};

namespace kiv::host::detail {

struct Plugin {
  std::string path;
  void* handle = nullptr;
};

struct State {
  std::filesystem::path package;
  std::vector<Plugin> plugins;
  std::map<std::string, t_class*, std::less<>> box, nobox;
  std::vector<t_class*> classes;  // every class made, freed with the host

  mutable std::mutex objects_mutex;
  // Live instances made with object_alloc, and the host's record of each.
  std::unordered_map<const t_object*, std::unique_ptr<InstanceInfo>> objects;
  std::vector<t_object*> creation_order;
  std::vector<t_object*> top_level;  // made by Host::create, freed first at the end

  mutable std::mutex memory_mutex;
  // Live blocks and their sizes; the map's nodes come from a pool of its
  // own (used under the memory lock), so that a block made and freed in
  // every frame costs no allocation for its entry.
  std::pmr::unsynchronized_pool_resource block_entries;
  std::pmr::unordered_map<void*, std::size_t> blocks{&block_entries};
  // Strict blocks (the default): every new block is filled with 0xFF bytes,
  // so that a read before a write shows.
  bool strict_blocks = true;
  int fail_countdown = 0;

  mutable std::mutex console_mutex;
  std::vector<ConsoleLine> console;
  // console.size(), written under the console lock and read without it, so
  // that taking an empty console takes no lock.
  std::atomic<std::size_t> console_lines{0};
  bool echo = true;

  std::mutex sinks_mutex;  // guards the sinks of every instance (InstanceInfo::sinks)

  std::atomic<int> dsp_state{0};
  std::mutex proxy_mutex;  // held while a proxy writes an object's z_in and the record's
  kiv::host::ContainerBinding container_binding = kiv::host::ContainerBinding::kAtCreation;
  // The other container bound during DSP builds with kOtherDuringDspBuild,
  // made when first needed.
  t_object* other_container = nullptr;

  // Host::record_calls: on, and the lines noted so far.
  std::atomic<bool> recording_calls{false};
  std::mutex calls_mutex;
  std::vector<std::string> calls;

  // What the header guard does with a fault: null aborts the process. Set
  // by the program before its objects run, read by every thread after.
  HeaderFaultHandler header_fault_handler;
  std::set<DspChain::Impl*> chains;

  // Scheduler: the queue lock guards pending flags and is never held while
  // a clock routine runs; the run lock is held while one of the queue's
  // runs, so that they run one at a time (a clock freed meanwhile waits
  // for its own routine: HostClock::running).
  std::mutex queue_mutex;
  std::condition_variable queue_cv;
  std::vector<HostClock*> queue;
  // The queue's length, written under the queue lock whenever it changes
  // and read without it, so that running clocks when none is pending takes
  // no lock. A reader that synchronised with the thread that armed a clock
  // (or armed it itself) sees it counted.
  std::atomic<std::size_t> queued{0};
  std::mutex run_mutex;
  std::thread scheduler;
  bool scheduler_stop = false;
  bool scheduler_waits = false;  // a scheduler thread runs: clock_delay wakes it

  t_class* attribute_class = nullptr;
  t_class* outlet_class = nullptr;
  t_class* clock_class = nullptr;
  t_class* chain_class = nullptr;
  t_class* proxy_class = nullptr;
  t_class* container_class = nullptr;
};

// The running host, or null.
State* state();
void set_state(State* s);

void post(ConsoleLine::Kind kind, const t_object* source, const std::string& text);
std::string source_name(const t_object* x);

// The magic number of the host's live objects.
inline constexpr t_ptr_int kObjectMagic = 0x4b4956;  // "KIV"

// The class an object's message list leads to.
inline t_class* class_of(const t_object* x) { return x->o_messlist->cls; }

// The host's record of an instance made with object_alloc, or null (for the
// host's own objects and for pointers that are no live instance).
InstanceInfo* info(const t_object* x);
// Called under the objects lock whenever the map of instances changes (and
// when a host starts or ends): records that info found before are looked up
// again.
void instances_changed();

// The header guard, after a call into a plug-in (call names it: "new",
// "dsp64", a selector, ...): the host's fields of the instance's header must
// be as the host left them. A change is reported with the class and the
// field (see Host::on_header_fault) and the fields are put back.
void check_header(InstanceInfo* inf, const char* call);
// Loads from the header and the record, one field at a time: true when every
// field the host owns is as the host wrote it (the test of every call; the
// fields are looked at one by one only when one differs).
inline bool header_intact(const InstanceInfo& inf);
// Hands a fault to the program's handler; without one, writes it to stderr
// and aborts.
void report_fault(const kiv::host::HeaderFault& fault);
inline void guard(InstanceInfo* inf, const char* call) {
  if (inf && !header_intact(*inf)) check_header(inf, call);
}
// The same for an object that may have been freed by the call: looked up
// again after it.
void guard_object(const t_object* x, const char* call);

// The host's own writes into a header update its record too: the outlet
// list here, the signal inlets in z_dsp_setup.
void set_outlet_list(InstanceInfo* inf, HostOutlet* leftmost);

t_class* builtin_class(const char* name, method mfree, t_clong size);
void add_builtin_method(t_class* c, const char* name, method fn, short type);
// A host object of class c: its header set up, the rest zero.
t_object* builtin_alloc(t_class* c);
// Sets up the header of a host object placed in memory of class c.
void init_builtin_header(t_object* x, t_class* c);
void run_clock(HostClock* clock);
void unset_clock_locked(HostClock* clock);
void free_clock(HostClock* clock);
// z_in of an object's header and of the host's record of it: a proxy
// writes it on the thread that delivers a message, the header guard reads
// it after calls on any thread.
inline t_clong load_inlet_number(t_clong& z_in) {
  return std::atomic_ref<t_clong>(z_in).load(std::memory_order_relaxed);
}
inline void store_inlet_number(t_clong& z_in, t_clong number) {
  std::atomic_ref<t_clong>(z_in).store(number, std::memory_order_relaxed);
}
inline bool header_intact(const InstanceInfo& inf) {
  const t_object& now = *inf.object;
  const t_object& was = inf.header.z_ob;
  if (now.o_messlist != was.o_messlist || now.o_magic != was.o_magic ||
      now.o_inlet != was.o_inlet || now.o_outlet != was.o_outlet)
    return false;
  if (!inf.signal) return true;
  auto& sig = *reinterpret_cast<t_pxobject*>(inf.object);
  return sig.z_proxy == inf.header.z_proxy && sig.z_disabled == inf.header.z_disabled &&
         sig.z_count == inf.header.z_count &&
         load_inlet_number(sig.z_in) == load_inlet_number(const_cast<t_clong&>(inf.header.z_in));
}
void drop_from_chains(t_object* x);
void free_proxies(InstanceInfo* inf);
t_max_err set_attribute(t_object* x, HostAttribute* attr, t_clong ac, const t_atom* av);
std::vector<t_atom> get_attribute(t_object* x, HostAttribute* attr);
void deliver(HostOutlet* outlet, t_symbol* selector, t_clong ac, const t_atom* av);
// Sends a message to an object, as typedmess does; MAX_ERR_NONE when a
// method or an attribute took it.
t_max_err dispatch(t_object* x, t_symbol* selector, t_clong ac, t_atom* av);
void setup_builtin_classes(State& s);
// gensym for a name that is not a C string.
t_symbol* intern(std::string_view name);

// Host::record_calls: true while calls are noted; note_call notes one, its
// name and arguments separated by spaces.
inline bool recording_calls() {
  State* s = state();
  return s && s->recording_calls.load(std::memory_order_relaxed);
}
void note_call(std::initializer_list<std::string_view> words);
std::string call_number(double v);

}  // namespace kiv::host::detail
