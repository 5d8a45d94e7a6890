// Classes, instances, method dispatch and the console.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <span>

#include "internal.h"

namespace kiv::host::detail {

namespace {
// Keeps the current host's classes and instances, delivers messages to them and collects their
// console lines. A class is created, given methods and registered by name; object_new_typed then
// finds it in a table and calls its constructor, and object_alloc gives the new instance a record
// holding the host's copy of its header. After a plug-in's method, constructor or free routine
// returns, the object's header is compared with that record, so that a change is reported with the
// call that made it. Everything shares the State behind this pointer, with separate locks for
// instances, console and recorded calls.
State* g_state = nullptr;
}

State* state() { return g_state; }
void set_state(State* s) {
  g_state = s;
  // Records cached for the former host must not be found under the new one, so the count moves
  // here too.
  instances_changed();
}

void note_call(std::initializer_list<std::string_view> words) {
  State* s = state();
  if (!s) return;
  std::string line;
  for (std::string_view w : words) {
    // Only the start of the line goes without a space: an empty word later on still adds its
    // separator.
    if (!line.empty()) line += ' ';
    line += w;
  }
  std::lock_guard lock(s->calls_mutex);
  s->calls.push_back(std::move(line));
}

std::string call_number(double v) {
  // Whole numbers print without a fraction, so 3.0 gives "3". The bound keeps the cast within long
  // long and sends infinity to the other branch, as NaN goes by failing the comparison. Otherwise
  // 17 digits are enough to read the same double back: 0.1 gives "0.10000000000000001".
  if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

std::string source_name(const t_object* x) {
  // Without an object, or with one whose o_messlist is null, there is no class to ask for a name.
  if (!x || !x->o_messlist) return "kiv";
  return class_of(x)->name;
}

namespace {

// Counts the changes of the instance map (of every host): a record found
// under the objects lock stays valid while the count is the same. Changed
// under the lock with release, read with acquire: a thread that learnt of
// an object by any synchronisation with its creation sees the count of the
// map that holds it.
std::atomic<std::uint64_t> g_instances_changed{0};

// The records a thread found last, by object: each thread keeps its own,
// valid while g_instances_changed reads as generation, so that the calls
// of every frame find their objects' records without the objects lock.
struct InfoCache {
  static constexpr std::size_t kSlots = 16;
  // Starts at a value the counter does not begin with, so an unused cache does not pass for a
  // current one.
  std::uint64_t generation = ~std::uint64_t{0};
  const t_object* objects[kSlots] = {};
  InstanceInfo* infos[kSlots] = {};
  static std::size_t slot(const t_object* x) {
    const auto bits = reinterpret_cast<std::uintptr_t>(x);
    // Mixes two ranges of address bits, as the lowest ones vary little between allocations. For
    // 0x1000 the shifts give 0x100 and 0x4, their XOR is 0x104, and the slot is 4. Two objects
    // with the same slot simply replace each other.
    return ((bits >> 4) ^ (bits >> 10)) % kSlots;
  }
};
thread_local InfoCache t_info_cache;

}  // namespace

void instances_changed() { g_instances_changed.fetch_add(1, std::memory_order_release); }

// Returns the host's record of an instance, or null for anything not in the map. The pointer
// belongs to the map and dies with the object in object_free.
InstanceInfo* info(const t_object* x) {
  State* s = state();
  if (!s || !x) return nullptr;
  InfoCache& cache = t_info_cache;
  const std::size_t slot = InfoCache::slot(x);
  if (cache.objects[slot] == x &&
      cache.generation == g_instances_changed.load(std::memory_order_acquire))
    return cache.infos[slot];
  std::lock_guard lock(s->objects_mutex);
  // Read again under the lock, so that the entry stored below carries the count of the map it was
  // found in.
  const std::uint64_t now = g_instances_changed.load(std::memory_order_relaxed);
  if (cache.generation != now) {
    // One generation covers all the slots, so all are emptied before it moves on; otherwise an old
    // pointer in another slot would count as current.
    std::fill(std::begin(cache.objects), std::end(cache.objects), nullptr);
    cache.generation = now;
  }
  auto it = s->objects.find(x);
  // A miss is not cached: asking again for an object without a record takes the lock again.
  if (it == s->objects.end()) return nullptr;
  cache.objects[slot] = x;
  cache.infos[slot] = it->second.get();
  return cache.infos[slot];
}

namespace {

// A field of the header that the host owns: its name, a comparison of the
// object's value with the host's record and the way back to the record.
struct HeaderField {
  const char* name;
  bool (*same)(const t_pxobject& a, const t_pxobject& b);
  void (*restore)(t_pxobject& to, const t_pxobject& from);
};

// The member pointer is a template argument, not a captured value, so the lambdas capture nothing
// and convert to the plain function pointers that HeaderField holds.
template <class T, T t_pxobject::*F>
constexpr HeaderField signal_field(const char* name) {
  return {name, [](const t_pxobject& a, const t_pxobject& b) { return a.*F == b.*F; },
          [](t_pxobject& to, const t_pxobject& from) { to.*F = from.*F; }};
}

// z_in, which a proxy writes on the thread that delivers a message while
// the guard may read it on another (after a perform routine): relaxed
// atomic access on both sides. The proxy writes the object's field and the
// record under the proxy lock, so that a difference seen without it is
// looked at again under it before it counts.
constexpr HeaderField kProxyInletField = {
    "z_in",
    [](const t_pxobject& a, const t_pxobject& b) {
      auto same = [&] {
        return load_inlet_number(const_cast<t_clong&>(a.z_in)) ==
               load_inlet_number(const_cast<t_clong&>(b.z_in));
      };
      // A proxy may have set the object's field to 1 while the record still says 0. Taking the
      // lock waits for it to finish, and the second look then finds 1 in both. A value the plug-in
      // wrote itself still differs and is reported.
      if (same()) return true;
      std::lock_guard lock(state()->proxy_mutex);
      return same();
    },
    [](t_pxobject& to, const t_pxobject& from) {
      store_inlet_number(to.z_in, load_inlet_number(const_cast<t_clong&>(from.z_in)));
    }};

template <class T, T t_object::*F>
constexpr HeaderField object_field(const char* name) {
  return {name, [](const t_pxobject& a, const t_pxobject& b) { return a.z_ob.*F == b.z_ob.*F; },
          [](t_pxobject& to, const t_pxobject& from) { to.z_ob.*F = from.z_ob.*F; }};
}

constexpr HeaderField kObjectFields[] = {
    object_field<_messlist*, &t_object::o_messlist>("o_messlist"),
    object_field<t_ptr_int, &t_object::o_magic>("o_magic"),
    object_field<_inlet*, &t_object::o_inlet>("o_inlet"),
    object_field<_outlet*, &t_object::o_outlet>("o_outlet"),
};
// Looked at only for instances whose record says signal; a plain one may be allocated with no room
// for these fields.
constexpr HeaderField kSignalFields[] = {
    kProxyInletField,
    signal_field<void*, &t_pxobject::z_proxy>("z_proxy"),
    signal_field<t_clong, &t_pxobject::z_disabled>("z_disabled"),
    signal_field<short, &t_pxobject::z_count>("z_count"),
};

// The instance seen as a signal object; only the fields of its kind are
// read through it.
t_pxobject& as_signal(t_object* x) { return *reinterpret_cast<t_pxobject*>(x); }

}  // namespace

void report_fault(const kiv::host::HeaderFault& fault) {
  State* s = state();
  if (s && s->header_fault_handler) {
    // A handler that returns lets the caller continue, and check_fields then repairs the field.
    // Without a handler the process ends here.
    s->header_fault_handler(fault);
    return;
  }
  std::fprintf(stderr, "kiv host: %s\n", kiv::host::header_fault_text(fault).c_str());
  std::fflush(stderr);
  std::abort();
}

namespace {

// Goes through all the fields, so one call can report several faults. Each changed field is put
// back from the record after its report, so that the next check does not blame a later call for
// the same change.
void check_fields(InstanceInfo* inf, const char* call, std::span<const HeaderField> fields) {
  t_pxobject& now = as_signal(inf->object);
  for (const HeaderField& f : fields) {
    if (f.same(now, inf->header)) continue;
    report_fault(kiv::host::HeaderFault{inf->cls->name, f.name, call});
    f.restore(now, inf->header);
  }
}

}  // namespace

void check_header(InstanceInfo* inf, const char* call) {
  if (header_intact(*inf)) return;
  check_fields(inf, call, kObjectFields);
  if (inf->signal) check_fields(inf, call, kSignalFields);
}

void guard_object(const t_object* x, const char* call) { guard(info(x), call); }

void set_outlet_list(InstanceInfo* inf, HostOutlet* leftmost) {
  auto* list = reinterpret_cast<_outlet*>(leftmost);
  inf->object->o_outlet = list;
  // The record changes along with the object; otherwise the next check would report the host's own
  // change as a fault and restore the old list.
  inf->header.z_ob.o_outlet = list;
}

void post(ConsoleLine::Kind kind, const t_object* source, const std::string& text) {
  State* s = state();
  ConsoleLine line{kind, source_name(source), text};
  // Without a host there is no console to keep the line, so it still goes to stderr.
  bool echo = true;
  if (s) {
    std::lock_guard lock(s->console_mutex);
    s->console.push_back(line);
    s->console_lines.store(s->console.size(), std::memory_order_relaxed);
    echo = s->echo;
  }
  // Printed after the console lock is released, so a slow stderr does not hold up other threads
  // that post.
  if (echo) std::fprintf(stderr, "%s\n", console_text(line).c_str());
}

// Needs a current host, since state() is used unchecked. The class joins the list of classes but
// not the box or nobox table, so this alone does not let object_new_typed find it.
t_class* builtin_class(const char* name, method mfree, t_clong size) {
  auto* c = new _class();
  c->name = name;
  c->mfree = mfree;
  c->size = size;
  c->builtin = true;
  state()->classes.push_back(c);
  return c;
}

void add_builtin_method(t_class* c, const char* name, method fn, short type) {
  // Appends without looking for the name. find_method returns the first match, so a second method
  // of the same name would not be reached.
  c->methods.push_back(HostMethod{name, gensym(name), fn, type});
}

void init_builtin_header(t_object* x, t_class* c) {
  // This link leads from an object back to its class; class_of and so every dispatch depend on it.
  x->o_messlist = &c->messlist;
  x->o_magic = kObjectMagic;
  x->o_inlet = nullptr;
  x->o_outlet = nullptr;
}

// Host objects are not counted as instances.
t_object* builtin_alloc(t_class* c) {
  // No record is made, so info gives null and object_free takes its path for builtin classes. That
  // path ends in std::free, which matches this calloc.
  auto* x = static_cast<t_object*>(std::calloc(1, static_cast<std::size_t>(c->size)));
  if (!x) return nullptr;
  init_builtin_header(x, c);
  return x;
}

}  // namespace kiv::host::detail

std::string kiv::host::header_fault_text(const HeaderFault& fault) {
  if (fault.field == kAssistBuffer)
    return fault.class_name + ": the text written in " + fault.call +
           " ran past the host's buffer of " + std::to_string(ASSIST_STRING_MAXSIZE) + " bytes";
  // Class "gain", field "z_in" and call "free" give "gain: the host's header field z_in changed in
  // free".
  return fault.class_name + ": the host's header field " + fault.field + " changed in " +
         fault.call;
}

std::string kiv::host::console_text(const ConsoleLine& line) {
  const char* tag = line.kind == ConsoleLine::Kind::kError     ? "error: "
                    : line.kind == ConsoleLine::Kind::kWarning ? "warning: "
                                                               : "";
  // A warning from "gain" reads "gain: warning: " and then the text; a plain post has no tag.
  return line.source + ": " + tag + line.text;
}

using namespace kiv::host::detail;
using kiv::host::ConsoleLine;

const HostMethod* _class::find_method(std::string_view n) const {
  for (const auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

const HostMethod* _class::find_method(const t_symbol* selector) const {
  for (const auto& m : methods)
    if (m.symbol == selector) return &m;
  return nullptr;
}

HostAttribute* _class::find_attribute(const t_symbol* n) const {
  for (t_object* a : attributes) {
    // The cast is unchecked, so each entry of the list must be a HostAttribute.
    auto* attr = reinterpret_cast<HostAttribute*>(a);
    if (attr->name == n) return attr;
  }
  return nullptr;
}

HostAttribute* _class::find_attribute(std::string_view n) const {
  for (t_object* a : attributes) {
    auto* attr = reinterpret_cast<HostAttribute*>(a);
    if (n == attr->name->s_name) return attr;
  }
  return nullptr;
}

namespace {

// Formats twice, first to measure and then to write. The measuring pass uses up its argument list,
// hence the copy. For "%d" with 42, n is 2 and the second pass writes two digits and the
// terminator, which falls on the string's own. A formatting error gives an empty string.
std::string vformat(const char* fmt, va_list ap) {
  va_list copy;
  va_copy(copy, ap);
  const int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (n < 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  std::vsnprintf(out.data(), out.size() + 1, fmt, ap);
  return out;
}

using GimmeFn = void* (*)(void*, t_symbol*, t_clong, t_atom*);
using AnyFn = void* (*)(void*, void*, void*, void*, void*, void*, void*, void*, void*);

}  // namespace

// Delivers a message: first to a method of that name, then to an attribute of that name, else it
// is refused with a console error. The result says whether the message was accepted, not what the
// method returned.
t_max_err kiv::host::detail::dispatch(t_object* x, t_symbol* sel, t_clong ac, t_atom* av) {
  if (!x || !sel) return MAX_ERR_GENERIC;
  if (ac < 0) {
    post(ConsoleLine::Kind::kError, x, "refused a message with a negative atom count");
    return MAX_ERR_GENERIC;
  }
  t_class* c = class_of(x);
  const HostMethod* m = c->find_method(sel);
  // Only these two kinds can be called from a list of atoms. An A_NOTHING method gets none of
  // them: whatever came with the message is dropped.
  if (m && (m->type == A_GIMME || m->type == A_NOTHING)) {
    if (m->type == A_GIMME)
      reinterpret_cast<GimmeFn>(m->fn)(x, sel, ac, av);
    else
      reinterpret_cast<AnyFn>(m->fn)(x, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr);
    guard_object(x, sel->s_name);
    return MAX_ERR_NONE;
  }
  // An attribute is tried only when no method has the name. A method of another kind hides the
  // attribute and ends in the error below.
  if (!m) {
    if (HostAttribute* attr = c->find_attribute(sel)) return set_attribute(x, attr, ac, av);
  }
  post(ConsoleLine::Kind::kError, x, std::string("doesn't understand \"") + sel->s_name + "\"");
  return MAX_ERR_GENERIC;
}

extern "C" {

t_class* class_new(const char* name, method mnew, method mfree, t_clong size, method, short type,
                   ...) {
  State* s = state();
  if (recording_calls())
    note_call({"class_new", name ? name : "", std::to_string(size), std::to_string(type)});
  // An instance holds at least the object header.
  if (!s || !name || size < static_cast<t_clong>(sizeof(t_object))) return nullptr;
  auto* c = new _class();
  c->name = name;
  c->mnew = mnew;
  c->mfree = mfree;
  c->size = size;
  (void)type;  // every class of the collection takes variable arguments
  // Listed but not yet creatable by name: that takes class_register.
  s->classes.push_back(c);
  return c;
}

t_max_err class_addmethod(t_class* c, method m, const char* name, ...) {
  if (!c || !name) return MAX_ERR_GENERIC;
  va_list ap;
  va_start(ap, name);
  // Only the first argument type is kept, and at least one must be passed. It is read as int
  // because smaller integers are promoted to int in variable arguments.
  const int first = va_arg(ap, int);
  va_end(ap);
  if (recording_calls()) note_call({"class_addmethod", name, std::to_string(first)});
  for (auto& existing : c->methods) {
    if (existing.name == name) {
      // Adding a name again replaces the function and type in place, so the name stays single and
      // lookups find the latest.
      existing.fn = m;
      existing.type = static_cast<short>(first);
      return MAX_ERR_NONE;
    }
  }
  c->methods.push_back(HostMethod{name, gensym(name), m, static_cast<short>(first)});
  return MAX_ERR_NONE;
}

t_max_err class_register(t_symbol* name_space, t_class* c) {
  State* s = state();
  if (!s || !c || !name_space) return MAX_ERR_GENERIC;
  const std::string ns = name_space->s_name;
  if (recording_calls()) note_call({"class_register", ns, c->name});
  // Entered under the class's own name, so a later class with the same name takes the place of the
  // earlier one in that table. Other name spaces are refused.
  if (ns == "box")
    s->box[c->name] = c;
  else if (ns == "nobox")
    s->nobox[c->name] = c;
  else
    return MAX_ERR_GENERIC;
  return MAX_ERR_NONE;
}

void class_dspinit(t_class* c) {
  if (recording_calls()) note_call({"class_dspinit"});
  // Must come before the first instance: object_alloc takes both the size of the header and the
  // signal flag from it.
  if (c) c->dsp = true;
}

// The instance is cleared; its header is set up as the host keeps it. A
// class too small for its header (a signal class under the signal-object
// header) still gets the whole header.
void* object_alloc(t_class* c) {
  State* s = state();
  if (!s || !c) return nullptr;
  if (recording_calls()) note_call({"object_alloc", c->name});
  const std::size_t header = c->dsp ? sizeof(t_pxobject) : sizeof(t_object);
  const std::size_t size = std::max(static_cast<std::size_t>(c->size), header);
  auto* x = static_cast<t_object*>(std::calloc(1, size));
  if (!x) return nullptr;
  auto inf = std::make_unique<InstanceInfo>();
  init_builtin_header(x, c);
  inf->object = x;
  inf->cls = c;
  inf->signal = c->dsp;
  // Copied after the header is set up, so object and record start out equal.
  inf->header.z_ob = *x;
  std::lock_guard lock(s->objects_mutex);
  s->objects.emplace(x, std::move(inf));
  // The map and its count change under one lock, so a lookup that holds it cannot pair the new
  // count with the old map.
  instances_changed();
  s->creation_order.push_back(x);
  return x;
}

// Takes an instance apart in order: the class's free routine, the header check, the chains,
// outlets and proxies, then the record, and the memory last. Objects of builtin classes have no
// record and need only their free routine and std::free.
t_max_err object_free(void* p) {
  auto* x = static_cast<t_object*>(p);
  State* s = state();
  if (!x || !s) return MAX_ERR_GENERIC;
  if (recording_calls() && x->o_magic == kObjectMagic)
    note_call({"object_free", class_of(x)->name});
  InstanceInfo* inf = info(x);
  if (!inf) {
    // One of the host's own objects, or nothing the host made.
    if (x->o_magic != kObjectMagic || !class_of(x)->builtin) return MAX_ERR_GENERIC;
    t_class* c = class_of(x);
    if (c->mfree) reinterpret_cast<t_freemethod>(c->mfree)(x);
    std::free(x);
    return MAX_ERR_NONE;
  }
  t_class* c = inf->cls;
  if (c->mfree) {
    // Runs while the object and its record are still in place, so the check after it can name
    // "free" as the call.
    reinterpret_cast<t_freemethod>(c->mfree)(x);
    guard(inf, "free");
  }
  drop_from_chains(x);
  // Done before the lock below is taken, because object_free looks its object up through info,
  // which may take the same lock.
  for (HostOutlet* o : inf->outlets) object_free(o);
  free_proxies(inf);
  // Declared outside the block so that the record is destroyed after the lock is released.
  std::unique_ptr<InstanceInfo> record;
  {
    std::lock_guard lock(s->objects_mutex);
    auto node = s->objects.extract(x);
    // Makes every thread's cached pointer to this record stale before the address can be given to
    // a new object.
    instances_changed();
    record = std::move(node.mapped());
    std::erase(s->creation_order, x);
    std::erase(s->top_level, x);
    // Outlets of other objects may still point here.
    for (auto& [other, other_info] : s->objects)
      for (HostOutlet* o : other_info->outlets) std::erase(o->targets, x);
  }
  std::free(x);
  return MAX_ERR_NONE;
}

void* object_new_typed(t_symbol* name_space, t_symbol* classname, t_clong ac, t_atom* av) {
  State* s = state();
  if (!s || !name_space || !classname) return nullptr;
  if (recording_calls())
    note_call({"object_new_typed", name_space->s_name, classname->s_name, std::to_string(ac)});
  // Any name space other than "nobox" is looked up among the boxes.
  auto& table = std::string_view(name_space->s_name) == "nobox" ? s->nobox : s->box;
  auto it = table.find(classname->s_name);
  if (it == table.end() || !it->second->mnew) return nullptr;
  void* x = reinterpret_cast<t_newmethod>(it->second->mnew)(classname, ac, av);
  // The constructor has had the object to itself until now, so this is the first check of its
  // header here.
  if (x) guard_object(static_cast<t_object*>(x), "new");
  return x;
}

void* typedmess(t_object* x, t_symbol* sel, short ac, t_atom* av) {
  if (recording_calls() && sel) note_call({"typedmess", sel->s_name, std::to_string(ac)});
  // The outcome is dropped and the caller gets null either way; a refused selector shows only as a
  // console line.
  dispatch(x, sel, ac, av);
  return nullptr;
}

// Calls a method directly with up to eight pointers and returns its result. Unlike dispatch it
// tries no attribute and posts nothing: an unknown selector just gives null.
void* object_method_imp(void* p, void* selector, void* p1, void* p2, void* p3, void* p4, void* p5,
                        void* p6, void* p7, void* p8) {
  auto* x = static_cast<t_object*>(p);
  auto* sel = static_cast<t_symbol*>(selector);
  if (!x || !sel) return nullptr;
  if (recording_calls()) {
    // An attribute's accessor: "setmethod get" or "setmethod set".
    const bool setmethod = std::string_view(sel->s_name) == "setmethod" && p1;
    note_call(
        {"object_method_imp", sel->s_name, setmethod ? static_cast<t_symbol*>(p1)->s_name : ""});
  }
  const HostMethod* m = class_of(x)->find_method(sel);
  if (!m || !m->fn) return nullptr;
  void* result = nullptr;
  // A method that takes atoms gets an empty list here; p1 to p8 are not passed on and the result
  // stays null.
  if (m->type == A_GIMME)
    reinterpret_cast<GimmeFn>(m->fn)(x, sel, 0, nullptr);
  else
    result = reinterpret_cast<AnyFn>(m->fn)(x, p1, p2, p3, p4, p5, p6, p7, p8);
  guard_object(x, sel->s_name);
  return result;
}

void object_error(t_object* x, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  // Formatted once, since the argument list can be read only once and both the call record and the
  // console need the text.
  const std::string text = vformat(fmt, ap);
  va_end(ap);
  if (recording_calls()) note_call({"object_error", text});
  post(ConsoleLine::Kind::kError, x, text);
}

void object_warn(t_object* x, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  // Goes to the console only; object_error also adds its text to the recorded calls.
  post(ConsoleLine::Kind::kWarning, x, vformat(fmt, ap));
  va_end(ap);
}

void object_post(t_object* x, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  post(ConsoleLine::Kind::kPost, x, vformat(fmt, ap));
  va_end(ap);
}

}  // extern "C"
