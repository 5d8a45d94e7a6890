// The embedding API: the host's start and end, plug-in loading, object
// creation from box text, messages, attributes and the console.
#include "host.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "internal.h"
#include "loader.h"

namespace kiv::host::detail {
// The Host constructor calls each register_ function once, after set_state and before the first
// plug-in is loaded. register_dsp_classes, for one, fills in the chain, container and proxy
// classes that DspChain, Container and z_dsp_setup allocate from.
void register_attribute_class(State& s);
void register_outlet_class(State& s);
void register_clock_class(State& s);
void register_dsp_classes(State& s);
void run_pending_clocks(State& s);
void run_lane_clocks(State& s, ClockLane::Impl& lane);
void set_clock_lane(State& s, InstanceInfo& object, ClockLane::Impl* lane);
void release_lane(State& s, ClockLane::Impl& lane);
void scheduler_loop(State* s);
}  // namespace kiv::host::detail

namespace kiv::host {

using namespace detail;

namespace {

using NewFn = void* (*)(t_symbol*, t_clong, t_atom*);
using DblclickFn = void (*)(t_object*);
using MainFn = int (*)();

// For calls that make no sense without a host. Code that may run after the host has ended, such as
// ~ClockLane, tests state() itself, since a throw from a destructor would end the program.
State& st() {
  State* s = state();
  if (!s) throw std::logic_error("no host is running");
  return *s;
}

// std::from_chars reads "inf" and "nan" as doubles; asking for at least one digit keeps such words
// symbols.
bool is_number_token(std::string_view t) {
  return std::any_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Loads one plug-in file and runs its main once.
bool load_plugin(State& s, const std::filesystem::path& path) {
  const std::string file = path.string();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    post(ConsoleLine::Kind::kError, nullptr, "no plug-in file " + file);
    return false;
  }
  std::string why;
  void* handle = open_module(path, why);
  if (!handle) {
    post(ConsoleLine::Kind::kError, nullptr, "cannot load " + file + ": " + why);
    return false;
  }
  void* sym = module_main(handle, path);
  if (!sym) {
    post(ConsoleLine::Kind::kError, nullptr, file + " is not a plug-in: it has no main");
    close_module(handle);
    return false;
  }
  // Recorded before main runs, so that ~Host closes the module whatever main does. The result of
  // main is dropped: Host::load judges success by whether the class was registered.
  s.plugins.push_back(Plugin{file, handle});
  reinterpret_cast<MainFn>(sym)();
  return true;
}

}  // namespace

// A linear search in stored order: if a key occurs twice, the first one wins.
std::optional<std::string> AttributeInfo::property(std::string_view key) const {
  for (const auto& [k, v] : properties)
    if (k == key) return v;
  return std::nullopt;
}

t_atom make_long(t_atom_long v) {
  t_atom a;
  atom_setlong(&a, v);
  return a;
}

t_atom make_float(double v) {
  t_atom a;
  atom_setfloat(&a, v);
  return a;
}

t_atom make_symbol(std::string_view s) {
  t_atom a;
  atom_setsym(&a, detail::intern(s));
  return a;
}

// Splits at white space and tries each token as an integer, then as a float, and otherwise keeps
// it as a symbol. "set 3 0.5 4x" gives the symbol set, the long 3, the float 0.5 and the symbol
// 4x. Empty or blank text gives no atoms.
std::vector<t_atom> parse_atoms(std::string_view text) {
  std::vector<t_atom> atoms;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t j = i;
    while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
    if (j == i) break;
    std::string_view token = text.substr(i, j - i);
    i = j;
    // std::from_chars takes no leading plus sign, so "+5" is read from its "5". A lone "+" stays
    // whole, and a token that turns out to be a symbol keeps its sign.
    std::string_view digits = token.size() > 1 && token[0] == '+' ? token.substr(1) : token;
    t_atom_long l = 0;
    auto [pl, el] = std::from_chars(digits.data(), digits.data() + digits.size(), l);
    // The whole token must be used up: "1.5" stops at the point and goes on to the float case. An
    // integer too large for the type, such as 99999999999999999999, fails with a range error and
    // becomes the float 1e20.
    if (el == std::errc() && pl == digits.data() + digits.size()) {
      atoms.push_back(make_long(l));
      continue;
    }
    double d = 0.0;
    auto [pd, ed] = std::from_chars(digits.data(), digits.data() + digits.size(), d);
    if (ed == std::errc() && pd == digits.data() + digits.size() && is_number_token(digits)) {
      atoms.push_back(make_float(d));
      continue;
    }
    atoms.push_back(make_symbol(token));
  }
  return atoms;
}

std::string atom_text(const t_atom& a) {
  switch (a.a_type) {
    case A_LONG:
      return std::to_string(a.a_w.w_long);
    case A_FLOAT: {
      const double v = a.a_w.w_float;
      if (std::isnan(v)) return "nan";
      if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
      char buf[64];
      // The shortest digits that read back as the same double. 1.0 is written "1", so parse_atoms
      // would turn that text into a long, not a float.
      auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
      return std::string(buf, p);
    }
    case A_SYM:
      return a.a_w.w_sym ? a.a_w.w_sym->s_name : "";
    case A_OBJ:
      return "<object>";
    default:
      return "";
  }
}

Host::Host(std::filesystem::path package, bool echo) {
  if (state()) throw std::logic_error("one host at a time");
  auto* s = new State();
  s->package = std::move(package);
  s->echo = echo;
  // Set before anything is registered or loaded: a plug-in's main calls back into the host, whose
  // functions find it through state().
  set_state(s);
  common_symbols_gettable();
  register_attribute_class(*s);
  register_outlet_class(*s);
  register_clock_class(*s);
  register_dsp_classes(*s);
  const auto dir = s->package / "extensions";
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // With the error code given, a missing extensions directory yields an empty range and no
  // plug-ins load.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().extension() == kPluginSuffix) files.push_back(entry.path());
  // The order of a directory listing is unspecified; sorting makes the load order the same on each
  // run.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) load_plugin(*s, f);
}

Host::~Host() {
  State* s = state();
  // The scheduler thread holds a plain pointer to the State and must be joined before objects are
  // freed and the State is deleted. The call goes through st(), so the state must still be set
  // here.
  stop_scheduler_thread();
  // Objects the program made go first: they free what they own (their
  // splash objects); whatever is left after them goes in reverse order.
  std::vector<t_object*> order;
  {
    std::lock_guard lock(s->objects_mutex);
    order = s->creation_order;
    std::vector<t_object*> top = s->top_level;
    order.insert(order.end(), top.begin(), top.end());
  }
  // Walked backwards, this takes top_level first and creation_order after it. With objects a, b, c
  // created and a, c at top level, the visits are c, a, c, b, a. The lookup skips those already
  // gone: the second c and a, and also b if freeing a freed it.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    bool alive;
    {
      std::lock_guard lock(s->objects_mutex);
      alive = s->objects.count(*it) != 0;
    }
    if (alive) object_free(*it);
  }
  std::free(s->other_container);
  // Only after the objects are gone, because their methods are code inside these modules.
  for (auto it = s->plugins.rbegin(); it != s->plugins.rend(); ++it) close_module(it->handle);
  for (t_class* c : s->classes)
    for (t_object* attr : c->attributes) object_free(attr);
  for (t_class* c : s->classes) delete c;
  {
    // Frees the blocks still on record. The inner scope releases the lock before the State that
    // holds the mutex is deleted.
    std::lock_guard lock(s->memory_mutex);
    for (const auto& [p, size] : s->blocks) std::free(p);
  }
  set_state(nullptr);
  delete s;
}

const std::filesystem::path& Host::package() const { return st().package; }

bool Host::load(std::string_view class_name) {
  State& s = st();
  // A class already registered needs no file, so its plug-in's main does not run a second time.
  if (s.box.count(class_name)) return true;
  const std::string name(class_name);
  // The name becomes part of a path under externals; a slash or ".." would let it point elsewhere.
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
    post(ConsoleLine::Kind::kError, nullptr, "\"" + name + "\" is not a class name");
    return false;
  }
  const auto path = s.package / "externals" / (name + kPluginSuffix);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    post(ConsoleLine::Kind::kError, nullptr,
         name + ": no such object (no plug-in file " + path.string() + ")");
    return false;
  }
  if (!load_plugin(s, path)) return false;
  // main may have run without registering a class of this name, and callers look the name up in
  // the box without testing the result.
  if (!s.box.count(class_name)) {
    post(ConsoleLine::Kind::kError, nullptr, path.string() + " did not register the class " + name);
    return false;
  }
  return true;
}

t_object* Host::create(std::string_view box_text, const Container* inside) {
  State& s = st();
  std::vector<t_atom> atoms = parse_atoms(box_text);
  if (atoms.empty() || atoms[0].a_type != A_SYM) {
    post(ConsoleLine::Kind::kError, nullptr, "box text must begin with a class name");
    return nullptr;
  }
  const std::string name = atoms[0].a_w.w_sym->s_name;
  if (!load(name)) return nullptr;
  if (atoms.size() - 1 > kMaxMessageAtoms) {
    post(ConsoleLine::Kind::kError, nullptr, name + ": too many box arguments");
    return nullptr;
  }
  // load returned true, so the name is in the box.
  t_class* c = s.box.find(name)->second;
  t_symbol* bound = gensym("__pfft~__");
  t_object* previous = bound->s_thing;
  // While the constructor runs, the symbol's s_thing tells the object which container it is in, or
  // null for none. The earlier value is put back afterwards, so a creation nested in another
  // leaves the outer binding as it was.
  bound->s_thing = inside ? inside->object() : nullptr;
  void* x = reinterpret_cast<NewFn>(c->mnew)(
      gensym(name.c_str()), static_cast<t_clong>(atoms.size() - 1), atoms.data() + 1);
  bound->s_thing = previous;
  if (x) guard_object(static_cast<t_object*>(x), "new");
  if (!x) {
    post(ConsoleLine::Kind::kError, nullptr, "could not create \"" + std::string(box_text) + "\"");
    return nullptr;
  }
  std::lock_guard lock(s.objects_mutex);
  s.top_level.push_back(static_cast<t_object*>(x));
  return static_cast<t_object*>(x);
}

void Host::destroy(t_object* object) {
  if (object) object_free(object);
}

std::string Host::class_name(const t_object* object) const { return source_name(object); }

// May load the plug-in, and so run its main, just to describe the class.
std::optional<ClassInfo> Host::class_info(std::string_view name) {
  if (!load(name)) return std::nullopt;
  t_class* c = st().box.find(name)->second;
  ClassInfo ci;
  ci.name = c->name;
  ci.signal = c->dsp;
  for (const auto& m : c->methods) ci.methods.push_back(m.name);
  for (t_object* o : c->attributes) {
    auto* a = reinterpret_cast<HostAttribute*>(o);
    AttributeInfo ai;
    ai.name = a->name->s_name;
    ai.type = a->type->s_name;
    ai.is_array = a->is_array;
    ai.max_count = a->size;
    if (a->clip_min) ai.clip_min = a->min;
    if (a->clip_max) ai.clip_max = a->max;
    ai.custom_setter = a->setter != nullptr;
    ai.properties = a->properties;
    ci.attributes.push_back(std::move(ai));
  }
  return ci;
}

bool Host::send(t_object* object, std::string_view selector, std::span<const t_atom> atoms,
                int inlet) {
  if (!object) return false;
  HostProxy* proxy = nullptr;
  if (inlet != 0) {
    InstanceInfo* inf = info(object);
    // Inlet 0 is the object itself, and inlet i is proxies[i - 1]. After z_dsp_setup with 3 signal
    // inlets there are two proxies: inlet 2 finds proxies[1], and inlet 3 is refused.
    if (inf && inlet > 0 && static_cast<std::size_t>(inlet) <= inf->proxies.size())
      proxy = inf->proxies[static_cast<std::size_t>(inlet) - 1];
    if (!proxy) {
      post(ConsoleLine::Kind::kError, object, "has no inlet " + std::to_string(inlet));
      return false;
    }
  }
  if (atoms.size() > kMaxMessageAtoms) {
    post(ConsoleLine::Kind::kError, object,
         "refused a message of " + std::to_string(atoms.size()) +
             " atoms: the host's messages hold at most " + std::to_string(kMaxMessageAtoms));
    return false;
  }
  // The object gets a copy it may write; a short list is copied on the stack.
  constexpr std::size_t kOnStack = 64;
  t_atom small[kOnStack];
  std::vector<t_atom> large;
  t_atom* copy = small;
  if (atoms.size() > kOnStack) {
    large.assign(atoms.begin(), atoms.end());
    copy = large.data();
  } else {
    std::copy(atoms.begin(), atoms.end(), small);
  }
  if (proxy) {
    std::lock_guard lock(st().proxy_mutex);
    // stuffloc points at the object's z_in, set in z_dsp_setup. The host's record of the header
    // gets the same number, so that the two stay in step for the header guard.
    store_inlet_number(*proxy->stuffloc, proxy->number);
    store_inlet_number(info(object)->header.z_in, proxy->number);
  }
  return dispatch(object, intern(selector), static_cast<short>(atoms.size()), copy) == MAX_ERR_NONE;
}

bool Host::send_text(t_object* object, std::string_view text, int inlet) {
  std::vector<t_atom> atoms = parse_atoms(text);
  if (atoms.empty()) return false;
  // "set 3" sends the selector set with one atom; "440 0.5" begins with a number and goes out as a
  // list of both atoms.
  if (atoms[0].a_type == A_SYM)
    return send(object, atoms[0].a_w.w_sym->s_name, std::span(atoms).subspan(1), inlet);
  return send(object, "list", atoms, inlet);
}

void Host::connect(t_object* from, int outlet, t_object* to) {
  auto& outlets = info(from)->outlets;
  // An outlet index out of range throws std::out_of_range. Connecting the same pair twice adds a
  // second target entry.
  outlets.at(static_cast<std::size_t>(outlet))->targets.push_back(to);
}

void Host::set_sink(t_object* from, Sink sink) {
  State& s = st();
  InstanceInfo* inf = from ? info(from) : nullptr;
  if (!inf) return;
  std::lock_guard lock(s.sinks_mutex);
  const Sink* current = nullptr;
  if (sink) {
    // Earlier sinks stay in the list, so a thread that has just loaded the old pointer can still
    // call through it. Each sink has its own allocation, so growth of the vector does not move it.
    inf->sinks.push_back(std::make_unique<const Sink>(std::move(sink)));
    current = inf->sinks.back().get();
  }
  // The release store publishes the finished sink to a thread that loads the pointer with acquire.
  // An empty sink stores null.
  inf->sink.store(current, std::memory_order_release);
}

std::vector<t_atom> Host::get_attribute(t_object* object, std::string_view name) {
  HostAttribute* attr = class_of(object)->find_attribute(name);
  if (!attr) {
    post(ConsoleLine::Kind::kError, object, "no attribute \"" + std::string(name) + "\"");
    return {};
  }
  // Qualified because the member function of the same name would hide the one in detail.
  return detail::get_attribute(object, attr);
}

bool Host::set_attribute(t_object* object, std::string_view name, std::span<const t_atom> atoms) {
  HostAttribute* attr = class_of(object)->find_attribute(name);
  if (!attr) {
    post(ConsoleLine::Kind::kError, object, "no attribute \"" + std::string(name) + "\"");
    return false;
  }
  return detail::set_attribute(object, attr, static_cast<t_clong>(atoms.size()), atoms.data()) ==
         MAX_ERR_NONE;
}

std::string Host::assist(t_object* object, bool inlet, int index) {
  const HostMethod* m = class_of(object)->find_method("assist");
  if (!m || !m->fn) return {};
  // The host's buffer, then guard bytes that no text may reach.
  constexpr std::size_t kGuardBytes = 64;
  constexpr char kGuard = static_cast<char>(0xA5);
  std::array<char, ASSIST_STRING_MAXSIZE + kGuardBytes> buffer{};
  std::fill(buffer.begin() + ASSIST_STRING_MAXSIZE, buffer.end(), kGuard);
  reinterpret_cast<t_assistmethod>(m->fn)(object, nullptr, inlet ? ASSIST_INLET : ASSIST_OUTLET,
                                          index, buffer.data());
  guard_object(object, "assist");
  const auto end = buffer.begin() + ASSIST_STRING_MAXSIZE;
  const auto zero = std::find(buffer.begin(), end, '\0');
  // Two faults count alike: no terminator within ASSIST_STRING_MAXSIZE characters, or a changed
  // guard byte after them. Without a terminator the text returned is cut to ASSIST_STRING_MAXSIZE
  // - 1 characters.
  if (zero == end || std::any_of(end, buffer.end(), [](char c) { return c != kGuard; }))
    report_fault(HeaderFault{source_name(object), kAssistBuffer, "assist"});
  return std::string(buffer.begin(), zero == end ? end - 1 : zero);
}

void Host::dblclick(t_object* object) {
  const HostMethod* m = class_of(object)->find_method("dblclick");
  if (!m || !m->fn) return;
  reinterpret_cast<DblclickFn>(m->fn)(object);
  guard_object(object, "dblclick");
}

int Host::outlet_count(const t_object* object) const {
  return static_cast<int>(info(object)->outlets.size());
}

int Host::inlet_count(const t_object* object) const {
  // An object without signal inlets still counts one, the inlet 0 that send always accepts.
  return std::max(1, static_cast<int>(info(object)->signal_inlets));
}

bool Host::outlet_is_signal(const t_object* object, int outlet) const {
  const auto& outlets = info(object)->outlets;
  return outlet >= 0 && static_cast<std::size_t>(outlet) < outlets.size() &&
         outlets[static_cast<std::size_t>(outlet)]->signal;
}

void Host::run_clocks() { run_pending_clocks(st()); }

void Host::set_clock_lane(t_object* object, ClockLane* lane) {
  if (InstanceInfo* inf = object ? info(object) : nullptr)
    detail::set_clock_lane(st(), *inf, lane ? &lane->impl() : nullptr);
}

void Host::run_clocks(ClockLane& lane) { run_lane_clocks(st(), lane.impl()); }

ClockLane::ClockLane() : impl_(std::make_unique<Impl>()) {}

// The lane may outlive the host, in which case there is nothing left to release it from.
ClockLane::~ClockLane() {
  if (State* s = state()) release_lane(*s, *impl_);
}

// Read by DspChain::start while it builds a chain, so a change takes effect at the next start.
// Host::create binds its container whatever the setting.
void Host::set_container_binding(ContainerBinding binding) { st().container_binding = binding; }

void Host::on_header_fault(HeaderFaultHandler handler) {
  st().header_fault_handler = std::move(handler);
}

void Host::start_scheduler_thread() {
  State& s = st();
  if (s.scheduler.joinable()) return;
  {
    std::lock_guard lock(s.queue_mutex);
    // Reset before the thread exists; a stop request left from an earlier run would otherwise
    // still be standing when the new loop starts.
    s.scheduler_stop = false;
    s.scheduler_waits = true;
  }
  s.scheduler = std::thread(scheduler_loop, &s);
}

void Host::stop_scheduler_thread() {
  State& s = st();
  if (!s.scheduler.joinable()) return;
  {
    std::lock_guard lock(s.queue_mutex);
    // Set under the queue's mutex so that a scheduler about to wait cannot miss the notification.
    // The lock is released before the join, since a thread waking from the condition variable has
    // to take it again.
    s.scheduler_stop = true;
  }
  s.queue_cv.notify_all();
  s.scheduler.join();
  std::lock_guard lock(s.queue_mutex);
  s.scheduler_waits = false;
}

std::vector<ConsoleLine> Host::console() const {
  State& s = st();
  std::lock_guard lock(s.console_mutex);
  return s.console;
}

void Host::clear_console() {
  State& s = st();
  std::lock_guard lock(s.console_mutex);
  s.console.clear();
  // Kept in step with the lines, as take_console decides from this count alone whether to look.
  s.console_lines.store(0, std::memory_order_relaxed);
}

std::vector<ConsoleLine> Host::take_console() {
  State& s = st();
  // Nothing posted: no lock (a line posted meanwhile is kept, as it would be
  // had it come after the call).
  if (s.console_lines.load(std::memory_order_relaxed) == 0) return {};
  std::lock_guard lock(s.console_mutex);
  s.console_lines.store(0, std::memory_order_relaxed);
  std::vector<ConsoleLine> lines;
  lines.swap(s.console);
  return lines;
}

void Host::set_echo(bool echo) {
  State& s = st();
  std::lock_guard lock(s.console_mutex);
  s.echo = echo;
}

std::size_t Host::live_objects() const {
  State& s = st();
  std::lock_guard lock(s.objects_mutex);
  return s.objects.size();
}

void Host::set_strict_blocks(bool strict) {
  State& s = st();
  std::lock_guard lock(s.memory_mutex);
  s.strict_blocks = strict;
}

std::size_t Host::live_blocks() const {
  State& s = st();
  std::lock_guard lock(s.memory_mutex);
  return s.blocks.size();
}

// A k of 0 or less leaves nothing pending, as allocation_failure_pending tells it.
void Host::fail_allocation(int k) {
  State& s = st();
  std::lock_guard lock(s.memory_mutex);
  s.fail_countdown = k;
}

// Switching recording off keeps the calls noted so far; take_calls hands them over and empties the
// list.
void Host::record_calls(bool on) { st().recording_calls.store(on, std::memory_order_relaxed); }

std::vector<std::string> Host::take_calls() {
  State& s = st();
  std::lock_guard lock(s.calls_mutex);
  return std::exchange(s.calls, {});
}

bool Host::allocation_failure_pending() const {
  State& s = st();
  std::lock_guard lock(s.memory_mutex);
  return s.fail_countdown > 0;
}

}  // namespace kiv::host
