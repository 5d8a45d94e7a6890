// Classes, instances, method dispatch and the console.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "internal.h"

namespace kiv::host::detail {

namespace {
State* g_state = nullptr;
}

State* state() { return g_state; }
void set_state(State* s) { g_state = s; }

std::string source_name(const t_object* x) {
  if (!x || !x->o_class) return "kiv";
  return x->o_class->name;
}

InstanceInfo* info(const t_object* x) { return static_cast<InstanceInfo*>(x->o_host); }

void post(ConsoleLine::Kind kind, const t_object* source, const std::string& text) {
  State* s = state();
  ConsoleLine line{kind, source_name(source), text};
  bool echo = true;
  if (s) {
    std::lock_guard lock(s->console_mutex);
    s->console.push_back(line);
    echo = s->echo;
  }
  if (echo) std::fprintf(stderr, "%s\n", console_text(line).c_str());
}

t_class* builtin_class(const char* name, method mfree, std::int32_t size) {
  auto* c = new _class();
  c->name = name;
  c->mfree = mfree;
  c->size = size;
  c->builtin = true;
  state()->classes.push_back(c);
  return c;
}

void add_builtin_method(t_class* c, const char* name, method fn, short type) {
  c->methods.push_back(HostMethod{name, gensym(name), fn, type});
}

// Host objects are not counted as instances.
t_object* builtin_alloc(t_class* c) {
  auto* x = static_cast<t_object*>(std::calloc(1, static_cast<std::size_t>(c->size)));
  if (!x) return nullptr;
  x->o_class = c;
  x->o_host = nullptr;
  return x;
}

}  // namespace kiv::host::detail

std::string kiv::host::console_text(const ConsoleLine& line) {
  const char* tag = line.kind == ConsoleLine::Kind::kError     ? "error: "
                    : line.kind == ConsoleLine::Kind::kWarning ? "warning: "
                                                               : "";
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

using GimmeFn = void* (*)(void*, t_symbol*, std::int32_t, t_atom*);
using AnyFn = void* (*)(void*, void*, void*, void*, void*, void*, void*, void*, void*);

}  // namespace

extern "C" {

t_class* class_new(const char* name, method mnew, method mfree, t_int32 size, method, short type,
                   ...) {
  State* s = state();
  if (!s || !name || size < static_cast<t_int32>(sizeof(t_object))) return nullptr;
  auto* c = new _class();
  c->name = name;
  c->mnew = mnew;
  c->mfree = mfree;
  c->size = size;
  (void)type;  // every class of the collection takes variable arguments
  s->classes.push_back(c);
  return c;
}

t_max_err class_addmethod(t_class* c, method m, const char* name, ...) {
  if (!c || !name) return MAX_ERR_GENERIC;
  va_list ap;
  va_start(ap, name);
  const int first = va_arg(ap, int);
  va_end(ap);
  for (auto& existing : c->methods) {
    if (existing.name == name) {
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
  if (ns == "box")
    s->box[c->name] = c;
  else if (ns == "nobox")
    s->nobox[c->name] = c;
  else
    return MAX_ERR_GENERIC;
  return MAX_ERR_NONE;
}

void class_dspinit(t_class* c) {
  if (c) c->dsp = true;
}

void* object_alloc(t_class* c) {
  State* s = state();
  if (!s || !c) return nullptr;
  auto* x = static_cast<t_object*>(std::calloc(1, static_cast<std::size_t>(c->size)));
  if (!x) return nullptr;
  x->o_class = c;
  x->o_host = new InstanceInfo();
  std::lock_guard lock(s->objects_mutex);
  s->objects.insert(x);
  s->creation_order.push_back(x);
  return x;
}

t_max_err object_free(void* p) {
  auto* x = static_cast<t_object*>(p);
  State* s = state();
  if (!x || !s) return MAX_ERR_GENERIC;
  t_class* c = x->o_class;
  if (c->builtin) {
    if (c->mfree) reinterpret_cast<t_freemethod>(c->mfree)(x);
    std::free(x);
    return MAX_ERR_NONE;
  }
  {
    std::lock_guard lock(s->objects_mutex);
    if (!s->objects.count(x)) return MAX_ERR_GENERIC;
  }
  if (c->mfree) reinterpret_cast<t_freemethod>(c->mfree)(x);
  drop_from_chains(x);
  InstanceInfo* inf = info(x);
  for (HostOutlet* o : inf->outlets) object_free(o);
  delete inf;
  {
    std::lock_guard lock(s->objects_mutex);
    s->objects.erase(x);
    std::erase(s->creation_order, x);
    std::erase(s->top_level, x);
    // Outlets of other objects may still point here.
    for (t_object* other : s->objects)
      for (HostOutlet* o : info(other)->outlets) std::erase(o->targets, x);
  }
  std::free(x);
  return MAX_ERR_NONE;
}

void* object_new_typed(t_symbol* name_space, t_symbol* classname, t_int32 ac, t_atom* av) {
  State* s = state();
  if (!s || !name_space || !classname) return nullptr;
  auto& table = std::string_view(name_space->s_name) == "nobox" ? s->nobox : s->box;
  auto it = table.find(classname->s_name);
  if (it == table.end() || !it->second->mnew) return nullptr;
  return reinterpret_cast<t_newmethod>(it->second->mnew)(classname, ac, av);
}

t_max_err typedmess(void* p, t_symbol* sel, short ac, t_atom* av) {
  auto* x = static_cast<t_object*>(p);
  if (!x || !sel) return MAX_ERR_GENERIC;
  if (ac < 0) {
    post(ConsoleLine::Kind::kError, x, "refused a message with a negative atom count");
    return MAX_ERR_GENERIC;
  }
  const HostMethod* m = x->o_class->find_method(sel);
  if (m && m->type == A_GIMME) {
    reinterpret_cast<GimmeFn>(m->fn)(x, sel, ac, av);
    return MAX_ERR_NONE;
  }
  if (m && m->type == A_NOTHING) {
    reinterpret_cast<AnyFn>(m->fn)(x, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr);
    return MAX_ERR_NONE;
  }
  if (!m) {
    if (HostAttribute* attr = x->o_class->find_attribute(sel))
      return set_attribute(x, attr, ac, av);
  }
  post(ConsoleLine::Kind::kError, x, std::string("doesn't understand \"") + sel->s_name + "\"");
  return MAX_ERR_GENERIC;
}

void* object_method_imp(void* p, t_symbol* sel, void* p1, void* p2, void* p3, void* p4, void* p5,
                        void* p6, void* p7, void* p8) {
  auto* x = static_cast<t_object*>(p);
  if (!x || !sel) return nullptr;
  const HostMethod* m = x->o_class->find_method(sel);
  if (!m || !m->fn) return nullptr;
  if (m->type == A_GIMME) {
    reinterpret_cast<GimmeFn>(m->fn)(x, sel, 0, nullptr);
    return nullptr;
  }
  return reinterpret_cast<AnyFn>(m->fn)(x, p1, p2, p3, p4, p5, p6, p7, p8);
}

void object_error(t_object* x, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  post(ConsoleLine::Kind::kError, x, vformat(fmt, ap));
  va_end(ap);
}

void object_warn(t_object* x, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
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
