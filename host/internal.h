// The stand-in host's own records: classes, attributes, outlets, instances,
// clocks and the state of the one running host.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host.h"
#include "lock.h"
#include "max_api.h"

struct HostMethod {
  std::string name;
  t_symbol* symbol = nullptr;  // the name interned: messages find their method by it
  method fn = nullptr;
  short type = A_NOTHING;  // first argument type code: A_GIMME, A_CANT, A_NOTHING
};

struct _class {
  std::string name;
  method mnew = nullptr;
  method mfree = nullptr;
  std::int32_t size = 0;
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
  std::int32_t flags = 0;
  method getter = nullptr;
  method setter = nullptr;
  std::int32_t offset = 0;
  bool is_array = false;
  std::int32_t size = 1;
  std::int32_t offsetcount = 0;
  bool clip_min = false, clip_max = false;
  double min = 0.0, max = 0.0;
  std::vector<std::pair<std::string, std::string>> properties;
};

struct HostOutlet {
  t_object ob;
  t_object* owner = nullptr;
  bool signal = false;
  int index = 0;  // 0 = leftmost; renumbered as outlets are added
  std::vector<t_object*> targets;
};

// Per-instance bookkeeping, reached through the header's o_host.
struct InstanceInfo {
  std::vector<HostOutlet*> outlets;  // leftmost first
  std::int32_t signal_inlets = 0;
  // The program's sink for the instance's messages: read without a lock by
  // whichever thread sends, published with release and read with acquire.
  // Sinks are set under the host's sinks lock; a sink replaced or removed
  // is kept until the instance is freed, since a message on another thread
  // may still be passing through it.
  std::atomic<const kiv::host::Sink*> sink{nullptr};
  std::vector<std::unique_ptr<const kiv::host::Sink>> sinks;  // every sink set, the current last
};

struct HostClock {
  t_object ob;
  t_object* owner = nullptr;
  t_clockmethod fn = nullptr;
  bool pending = false;  // guarded by the scheduler's queue lock
};

namespace kiv::host::detail {

// The messages handed to the sinks by one thread's delivery, kept from one
// delivery to the next so that their storage is reused; a message a sink
// sends in turn takes the next slot.
struct SinkMessages {
  struct Slot {
    kiv::host::Message message;
    const t_symbol* selector = nullptr;  // the symbol message.selector holds
  };
  std::vector<std::unique_ptr<Slot>> slots;
  std::size_t depth = 0;
};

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
  std::unordered_set<t_object*> objects;  // live instances made with object_alloc
  std::vector<t_object*> creation_order;
  std::vector<t_object*> top_level;  // made by Host::create, freed first at the end

  mutable Lock memory_mutex;
  std::unordered_map<void*, std::size_t> blocks;  // live blocks and their sizes
  // Freed blocks and set entries kept for the next allocations, so that a
  // block freed and asked for again every message costs no allocation.
  std::vector<std::pair<void*, std::size_t>> spare_blocks;
  std::vector<std::unordered_map<void*, std::size_t>::node_type> spare_entries;
  // Strict blocks (the default): every new block is filled with 0xFF bytes,
  // so that a read before a write shows, and every freed block goes back to
  // the system at once, so that a use after its release shows.
  bool strict_blocks = true;
  int fail_countdown = 0;

  mutable Lock console_mutex;
  std::vector<ConsoleLine> console;
  bool echo = true;

  std::mutex sinks_mutex;  // guards the sinks of every instance (InstanceInfo::sinks)
  // Sink message records not lent: a thread borrows one for its outermost
  // delivery and gives it back after, so there are as many as threads
  // delivering at once. They are not thread_local objects: MinGW's threads
  // free such an object's storage before its destructor runs at the
  // thread's exit.
  Lock sink_messages_mutex;
  std::vector<std::unique_ptr<SinkMessages>> idle_sink_messages;

  std::atomic<short> dsp_state{0};
  std::set<DspChain::Impl*> chains;

  // Scheduler: the queue lock guards pending flags and is never held while
  // a clock routine runs; the run lock is held while one runs, so that a
  // clock is never freed in the middle of its routine.
  Lock queue_mutex;
  std::condition_variable_any queue_cv;
  std::vector<HostClock*> queue;
  // The queue's length, written under the queue lock whenever it changes
  // and read without it, so that running clocks when none is pending takes
  // no lock. A reader that synchronised with the thread that armed a clock
  // (or armed it itself) sees it counted.
  std::atomic<std::size_t> queued{0};
  Lock run_mutex;
  std::thread scheduler;
  bool scheduler_stop = false;
  bool scheduler_waits = false;  // a scheduler thread runs: clock_delay wakes it

  t_class* attribute_class = nullptr;
  t_class* outlet_class = nullptr;
  t_class* clock_class = nullptr;
  t_class* chain_class = nullptr;
  t_class* container_class = nullptr;
};

// The running host, or null.
State* state();
void set_state(State* s);

void post(ConsoleLine::Kind kind, const t_object* source, const std::string& text);
std::string source_name(const t_object* x);
InstanceInfo* info(const t_object* x);
t_class* builtin_class(const char* name, method mfree, std::int32_t size);
void add_builtin_method(t_class* c, const char* name, method fn, short type);
t_object* builtin_alloc(t_class* c);
void run_clock(HostClock* clock);
void unset_clock_locked(HostClock* clock);
void free_clock(HostClock* clock);
void drop_from_chains(t_object* x);
t_max_err set_attribute(t_object* x, HostAttribute* attr, std::int32_t ac, const t_atom* av);
std::vector<t_atom> get_attribute(t_object* x, HostAttribute* attr);
void deliver(HostOutlet* outlet, t_symbol* selector, std::int32_t ac, const t_atom* av);
void setup_builtin_classes(State& s);
// gensym for a name that is not a C string.
t_symbol* intern(std::string_view name);

}  // namespace kiv::host::detail
