// Attributes: offset and array attributes, clip filters, setters and
// getters, attribute-attributes and box arguments.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <limits>
#include <new>
#include <span>
#include <string>

#include "frame/threads.h"
#include "internal.h"

using namespace kiv::host::detail;
using kiv::host::ConsoleLine;

namespace {

// Checks by class pointer that an opaque host object is an attribute before casting it. Null, a
// missing host state or an object of another class gives null, which the callers turn into an
// error or skip.
HostAttribute* as_attr(t_object* o) {
  State* s = state();
  if (!o || !s || class_of(o) != s->attribute_class) return nullptr;
  return reinterpret_cast<HostAttribute*>(o);
}

bool is_numeric(const t_atom& a) { return a.a_type == A_LONG || a.a_type == A_FLOAT; }

std::string type_of(const HostAttribute* attr) { return attr->type ? attr->type->s_name : ""; }

// Clamps a number to [lo, hi] of an integer type; not-a-number gives 0.
template <class T>
T saturate(double v) {
  // Not-a-number comes first because it fails both comparisons below and would reach the cast,
  // which is undefined for it. The limits use >= and <= since the largest 64-bit integer rounds up
  // when turned into a double. For an 8-bit type 200.7 gives 127 and -3.9 gives -3.
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  if (v <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  return static_cast<T>(v);
}

template <class T>
T saturate_long(t_atom_long v) {
  // Compares in the wide integer type and never goes through double, so large integers keep every
  // digit.
  if (v > static_cast<t_atom_long>(std::numeric_limits<T>::max()))
    return std::numeric_limits<T>::max();
  if (v < static_cast<t_atom_long>(std::numeric_limits<T>::min()))
    return std::numeric_limits<T>::min();
  return static_cast<T>(v);
}

// Attribute fields are read and written as the collection's threading rule
// says: relaxed atomic accesses that keep the field's type and place, since
// a perform routine may read the field on the audio thread meanwhile.
template <class T>
void put(char* field, T v) {
  // The offset behind the field must suit the alignment of T, as the access is an atomic one on
  // the field itself.
  kiv::frame::store_shared(*reinterpret_cast<T*>(field), v);
}

template <class T>
T get(const char* field) {
  return kiv::frame::load_shared(*reinterpret_cast<const T*>(field));
}

// Stores one atom into an element of the attribute's type.
void store(char* field, const std::string& type, const t_atom& a) {
  // Picks the conversion from the attribute's type name and the atom's own kind. Integer atoms
  // headed for a narrower field are saturated as integers, float atoms as doubles.
  if (type == "float64") {
    put<double>(field, atom_getfloat(&a));
  } else if (type == "long") {
    put<t_clong>(field, a.a_type == A_LONG ? saturate_long<t_clong>(a.a_w.w_long)
                                           : saturate<t_clong>(atom_getfloat(&a)));
  } else if (type == "char") {
    // Saturates to the signed range whatever the platform's char is: 300 is stored as 127 and -300
    // as -128.
    const std::int8_t v = a.a_type == A_LONG ? saturate_long<std::int8_t>(a.a_w.w_long)
                                             : saturate<std::int8_t>(atom_getfloat(&a));
    put<char>(field, static_cast<char>(v));
  } else if (type == "atom_long") {
    put<t_atom_long>(field, atom_getlong(&a));
  } else if (type == "object") {
    put<t_object*>(field, a.a_type == A_OBJ ? a.a_w.w_obj : nullptr);
  }
}

// The reverse of store. A char goes back through int8_t, so -1 reads as -1 even where plain char
// is unsigned.
t_atom load(const char* field, const std::string& type) {
  t_atom a;
  if (type == "float64")
    atom_setfloat(&a, get<double>(field));
  else if (type == "long")
    atom_setlong(&a, get<t_clong>(field));
  else if (type == "char")
    atom_setlong(&a, static_cast<std::int8_t>(get<char>(field)));
  else if (type == "atom_long")
    atom_setlong(&a, get<t_atom_long>(field));
  else
    atom_setobj(&a, get<t_object*>(field));
  return a;
}

std::size_t element_size(const std::string& type) {
  // The C long is measured, not assumed: it has 4 bytes on 64-bit Windows and 8 on 64-bit macOS.
  // The elements of an array attribute lie this far apart.
  if (type == "long") return sizeof(t_clong);
  if (type == "char") return 1;
  return 8;
}

// The attribute object's own methods.
void* attr_setmethod(HostAttribute* attr, t_symbol* which, method fn) {
  if (!attr || !which) return nullptr;
  // Replaces an accessor given at creation. Names are compared by their text, and any other name
  // is ignored without an error.
  if (std::strcmp(which->s_name, "set") == 0) attr->setter = fn;
  if (std::strcmp(which->s_name, "get") == 0) attr->getter = fn;
  return nullptr;
}

void* attr_gettype(HostAttribute* attr) { return attr ? attr->type : nullptr; }

t_object* new_attribute(const char* name, const t_symbol* type, t_clong flags, method mget,
                        method mset, t_clong offset) {
  State* s = state();
  if (!s || !name || !type) return nullptr;
  void* mem = builtin_alloc(s->attribute_class);
  if (!mem) return nullptr;
  // Builds the C++ object in memory the host allocated. The header is filled in after
  // construction, so constructing cannot overwrite it.
  auto* attr = new (mem) HostAttribute();
  init_builtin_header(&attr->ob, s->attribute_class);
  attr->name = gensym(name);
  attr->type = const_cast<t_symbol*>(type);
  attr->flags = flags;
  attr->getter = mget;
  attr->setter = mset;
  attr->offset = offset;
  // One element unless attr_offset_array_new changes it.
  attr->size = 1;
  return &attr->ob;
}

// Runs only the destructor, the counterpart of the placement new in new_attribute; the memory
// itself is not released here.
void free_attribute(t_object* o) { reinterpret_cast<HostAttribute*>(o)->~HostAttribute(); }

}  // namespace

namespace kiv::host::detail {

void setup_builtin_classes(State& s);  // defined in host.cpp

// The one path by which box arguments and the object_attr_set functions change an attribute. It
// copies the atoms, checks them all, clips them, then hands them to the setter or stores them at
// the attribute's offset.
t_max_err set_attribute(t_object* x, HostAttribute* attr, t_clong ac, const t_atom* av) {
  const std::string type = type_of(attr);
  // A copy the clip filter and the setter may write; a short one on the
  // stack.
  constexpr std::size_t kOnStack = 16;
  // A negative count is treated as no atoms.
  const auto given = static_cast<std::size_t>(ac > 0 ? ac : 0);
  t_atom small[kOnStack];
  std::vector<t_atom> large;
  std::span<t_atom> atoms(small, given);
  if (given > kOnStack) {
    large.assign(av, av + given);
    atoms = large;
  } else {
    std::copy_n(av, given, small);
  }
  // All atoms are checked before any is stored, so one wrong atom in a list leaves the whole
  // attribute as it was.
  for (const t_atom& a : atoms) {
    const bool ok = type == "object" ? a.a_type == A_OBJ : is_numeric(a);
    if (!ok) {
      post(ConsoleLine::Kind::kError, x,
           "attribute \"" + std::string(attr->name->s_name) + "\" takes " +
               (type == "object" ? "an object" : "numbers") + ", not \"" + kiv::host::atom_text(a) +
               "\"; left unchanged");
      return MAX_ERR_GENERIC;
    }
  }
  // The clip filter clamps every value set, before any setter sees it.
  for (t_atom& a : atoms) {
    // Object atoms have no order to clip by and pass through. Each bound acts on its own: with
    // only a minimum of 0, -5 becomes 0 and 900 stays.
    if (!is_numeric(a) || !(attr->clip_min || attr->clip_max)) continue;
    if (a.a_type == A_LONG) {
      t_atom_long v = a.a_w.w_long;
      if (attr->clip_min && static_cast<double>(v) < attr->min)
        v = static_cast<t_atom_long>(attr->min);
      if (attr->clip_max && static_cast<double>(v) > attr->max)
        v = static_cast<t_atom_long>(attr->max);
      a.a_w.w_long = v;
    } else {
      double v = a.a_w.w_float;
      // A not-a-number is no value in the range: it becomes the bound in force.
      if (std::isnan(v)) v = attr->clip_min ? attr->min : attr->max;
      if (attr->clip_min && v < attr->min) v = attr->min;
      if (attr->clip_max && v > attr->max) v = attr->max;
      a.a_w.w_float = v;
    }
  }
  // A setter replaces the storing below altogether: the field changes only if the setter writes
  // it, and its error code goes back to the caller. It is also called for an empty list.
  if (attr->setter) {
    const t_max_err err = reinterpret_cast<t_attr_setter>(attr->setter)(
        x, &attr->ob, static_cast<t_clong>(atoms.size()), atoms.data());
    guard_object(x, attr->name->s_name);
    return err;
  }
  // Without a setter, an empty list changes nothing and counts as success; atoms[0] below relies
  // on this return.
  if (atoms.empty()) return MAX_ERR_NONE;
  char* base = reinterpret_cast<char*>(x);
  if (attr->is_array) {
    // Atoms beyond the declared size are dropped: six atoms for a size of 4 store four and set the
    // count to 4. A shorter list leaves the later elements as they were and lowers the count.
    const t_clong count = std::min<t_clong>(static_cast<t_clong>(atoms.size()), attr->size);
    const std::size_t es = element_size(type);
    for (t_clong i = 0; i < count; ++i)
      store(base + attr->offset + static_cast<std::size_t>(i) * es, type,
            atoms[static_cast<std::size_t>(i)]);
    put<t_clong>(base + attr->offsetcount, count);
  } else {
    // A single-value attribute takes the first atom and ignores the rest.
    store(base + attr->offset, type, atoms[0]);
  }
  // An attribute declared over the header would have the host write its
  // own fields.
  guard_object(x, attr->name->s_name);
  return MAX_ERR_NONE;
}

std::vector<t_atom> get_attribute(t_object* x, HostAttribute* attr) {
  std::vector<t_atom> out;
  if (attr->getter) {
    t_clong ac = 0;
    t_atom* av = nullptr;
    // The getter hands over an array it allocated. It is copied into the vector and released here,
    // so the getter must allocate it with the host's memory functions and keep no pointer to it.
    reinterpret_cast<t_attr_getter>(attr->getter)(x, &attr->ob, &ac, &av);
    guard_object(x, attr->name->s_name);
    if (av) {
      out.assign(av, av + ac);
      sysmem_freeptr(av);
    }
    return out;
  }
  const std::string type = type_of(attr);
  const char* base = reinterpret_cast<const char*>(x);
  if (attr->is_array) {
    // The count lives in the instance record, where the plug-in can write it too. Clamping it
    // keeps the loop inside the declared array.
    const t_clong count =
        std::clamp<t_clong>(get<t_clong>(base + attr->offsetcount), 0, attr->size);
    const std::size_t es = element_size(type);
    for (t_clong i = 0; i < count; ++i)
      out.push_back(load(base + attr->offset + static_cast<std::size_t>(i) * es, type));
  } else {
    out.push_back(load(base + attr->offset, type));
  }
  return out;
}

// Must run before the first attribute is made: new_attribute allocates from this class and as_attr
// compares against it.
void register_attribute_class(State& s) {
  s.attribute_class =
      builtin_class("attribute", reinterpret_cast<method>(free_attribute), sizeof(HostAttribute));
  add_builtin_method(s.attribute_class, "setmethod", reinterpret_cast<method>(attr_setmethod),
                     A_CANT);
  add_builtin_method(s.attribute_class, "gettype", reinterpret_cast<method>(attr_gettype), A_CANT);
}

}  // namespace kiv::host::detail

extern "C" {

t_object* attr_offset_new(const char* name, const t_symbol* type, t_clong flags, method mget,
                          method mset, t_clong offset) {
  if (recording_calls())
    note_call({"attr_offset_new", name ? name : "", type ? type->s_name : "", std::to_string(flags),
               mget ? "get" : "", mset ? "set" : ""});
  return new_attribute(name, type, flags, mget, mset, offset);
}

t_object* attr_offset_array_new(const char* name, t_symbol* type, t_clong size, t_clong flags,
                                method mget, method mset, t_clong offsetcount, t_clong offset) {
  if (recording_calls())
    note_call({"attr_offset_array_new", name ? name : "", type ? type->s_name : "",
               std::to_string(size), std::to_string(flags), mget ? "get" : "", mset ? "set" : ""});
  t_object* o = new_attribute(name, type, flags, mget, mset, offset);
  // Also covers a failed creation, since as_attr gives null for null.
  if (HostAttribute* attr = as_attr(o)) {
    attr->is_array = true;
    // A size below 1 becomes 1, which keeps the bounds of the clamp in get_attribute in order.
    attr->size = size > 0 ? size : 1;
    attr->offsetcount = offsetcount;
  }
  return o;
}

t_max_err class_addattr(t_class* c, t_object* attr) {
  if (!c || !as_attr(attr)) return MAX_ERR_GENERIC;
  if (recording_calls()) note_call({"class_addattr", as_attr(attr)->name->s_name});
  // The class keeps the pointer itself, so later changes to the attribute, such as a clip filter,
  // act on the registered one.
  c->attributes.push_back(attr);
  return MAX_ERR_NONE;
}

// Gives the attribute object that attr_addfilter_clip and the "setmethod" method work on, or null
// for an unknown name.
void* class_attr_get(t_class* c, t_symbol* attrname) {
  if (!c || !attrname) return nullptr;
  if (recording_calls()) note_call({"class_attr_get", attrname->s_name});
  HostAttribute* attr = c->find_attribute(attrname);
  return attr ? &attr->ob : nullptr;
}

t_max_err class_attr_addattr_parse(t_class* c, const char* attrname, const char* attrname2,
                                   t_symbol* type, t_clong, const char* text) {
  if (!c || !attrname || !attrname2) return MAX_ERR_GENERIC;
  if (recording_calls())
    note_call({"class_attr_addattr_parse", attrname, attrname2, type ? type->s_name : "",
               text ? text : ""});
  // The attribute must already be registered with class_addattr, or the call fails.
  HostAttribute* attr = c->find_attribute(attrname);
  if (!attr) return MAX_ERR_GENERIC;
  // Appends without looking for an earlier property of the same name.
  attr->properties.emplace_back(attrname2, text ? text : "");
  return MAX_ERR_NONE;
}

t_max_err class_attr_addattr_format(t_class* c, const char* attrname, const char* attrname2,
                                    const t_symbol*, t_clong, const char* fmt, ...) {
  if (!c || !attrname || !attrname2 || !fmt) return MAX_ERR_GENERIC;
  HostAttribute* attr = c->find_attribute(attrname);
  if (!attr) return MAX_ERR_GENERIC;
  std::string text;
  va_list ap;
  va_start(ap, fmt);
  for (const char* f = fmt; *f; ++f) {
    // Values are parted by one space: the format "ll" with 1 and 2 gives "1 2".
    if (!text.empty()) text += ' ';
    switch (*f) {
      case 's': {
        t_symbol* sym = va_arg(ap, t_symbol*);
        text += sym ? sym->s_name : "";
        break;
      }
      case 'd':
      case 'i':
      case 'l':
        // All three integer letters read a t_atom_long, so the caller must pass that width; a
        // plain int does not match.
        text += std::to_string(va_arg(ap, t_atom_long));
        break;
      case 'f':
        text += kiv::host::atom_text(kiv::host::make_float(va_arg(ap, double)));
        break;
      default:
        break;
    }
  }
  va_end(ap);
  if (recording_calls()) note_call({"class_attr_addattr_format", attrname, attrname2, fmt, text});
  attr->properties.emplace_back(attrname2, text);
  return MAX_ERR_NONE;
}

t_max_err attr_addfilter_clip(void* o, double min, double max, t_clong usemin, t_clong usemax) {
  HostAttribute* attr = as_attr(static_cast<t_object*>(o));
  if (!attr) return MAX_ERR_GENERIC;
  if (recording_calls())
    note_call({"attr_addfilter_clip", attr->name->s_name, call_number(min), call_number(max),
               std::to_string(usemin), std::to_string(usemax)});
  // The two bounds are switched on separately, and a second call replaces the first filter. The
  // values take effect at the next set; a value already stored is not clipped again.
  attr->clip_min = usemin != 0;
  attr->clip_max = usemax != 0;
  attr->min = min;
  attr->max = max;
  return MAX_ERR_NONE;
}

t_clong attr_args_offset(short ac, t_atom* av) {
  // Returns the number of plain arguments before the first "@name": for 1024 @mode 2 that is 1.
  // Without such a symbol it returns ac.
  for (short i = 0; i < ac; ++i)
    if (av[i].a_type == A_SYM && av[i].a_w.w_sym->s_name[0] == '@') return i;
  return ac;
}

t_clong atom_arg_getsym(t_symbol** c, t_clong idx, t_clong ac, const t_atom* av) {
  // On failure *c is left alone, so a default the caller put there survives.
  if (!c || idx < 0 || idx >= ac || av[idx].a_type != A_SYM) return MAX_ERR_GENERIC;
  *c = av[idx].a_w.w_sym;
  return MAX_ERR_NONE;
}

// Applies "@name value ..." settings in the order written.
void attr_args_process(void* p, short ac, t_atom* av) {
  auto* x = static_cast<t_object*>(p);
  if (recording_calls()) note_call({"attr_args_process", std::to_string(ac)});
  if (!x || ac <= 0 || !av) return;
  // Plain arguments before the first "@name" are skipped here and left to the class.
  t_clong i = attr_args_offset(ac, av);
  while (i < ac) {
    // Index i is at an "@" symbol on every pass, because both attr_args_offset and the scan for j
    // stop only there or at the end. That is why the atom is read as a symbol unchecked.
    const char* name = av[i].a_w.w_sym->s_name + 1;
    t_clong j = i + 1;
    while (j < ac && !(av[j].a_type == A_SYM && av[j].a_w.w_sym->s_name[0] == '@')) ++j;
    HostAttribute* attr = class_of(x)->find_attribute(name);
    if (!attr) {
      post(ConsoleLine::Kind::kError, x, std::string("no attribute \"") + name + "\"");
    } else if (j == i + 1) {
      post(ConsoleLine::Kind::kError, x, std::string("attribute \"") + name + "\" given no value");
    } else {
      // The values lie between the two names. For @a 1 2 @b 3, i is 0 and j is 3, so two atoms
      // from index 1 go to a; the next pass starts at 3. A refused setting does not stop those
      // after it.
      set_attribute(x, attr, j - i - 1, av + i + 1);
    }
    i = j;
  }
}

t_max_err object_attr_setobj(void* x, t_symbol* s, t_object* o) {
  if (recording_calls() && s) note_call({"object_attr_setobj", s->s_name});
  t_atom a;
  atom_setobj(&a, o);
  auto* obj = static_cast<t_object*>(x);
  if (!obj || !s) return MAX_ERR_GENERIC;
  HostAttribute* attr = class_of(obj)->find_attribute(s);
  if (!attr) return MAX_ERR_GENERIC;
  // The type check still applies: an attribute of a numeric type refuses the object, posts an
  // error and stays unchanged.
  return set_attribute(obj, attr, 1, &a);
}

t_object* object_attr_getobj(void* x, t_symbol* s) {
  if (recording_calls() && s) note_call({"object_attr_getobj", s->s_name});
  auto* obj = static_cast<t_object*>(x);
  if (!obj || !s) return nullptr;
  HostAttribute* attr = class_of(obj)->find_attribute(s);
  // The type is tested first, so the getter of a non-object attribute is not run.
  if (!attr || type_of(attr) != "object") return nullptr;
  std::vector<t_atom> v = get_attribute(obj, attr);
  return !v.empty() && v[0].a_type == A_OBJ ? v[0].a_w.w_obj : nullptr;
}

t_max_err object_attr_setlong(void* x, t_symbol* s, t_atom_long c) {
  if (recording_calls() && s) note_call({"object_attr_setlong", s->s_name, std::to_string(c)});
  t_atom a;
  atom_setlong(&a, c);
  auto* obj = static_cast<t_object*>(x);
  if (!obj || !s) return MAX_ERR_GENERIC;
  HostAttribute* attr = class_of(obj)->find_attribute(s);
  if (!attr) return MAX_ERR_GENERIC;
  // The integer is converted to the field's own type on the way: 3 set on a float64 attribute is
  // stored as 3.0.
  return set_attribute(obj, attr, 1, &a);
}

t_max_err object_attr_setfloat(void* x, t_symbol* s, t_atom_float c) {
  if (recording_calls() && s) note_call({"object_attr_setfloat", s->s_name, call_number(c)});
  t_atom a;
  atom_setfloat(&a, c);
  auto* obj = static_cast<t_object*>(x);
  if (!obj || !s) return MAX_ERR_GENERIC;
  HostAttribute* attr = class_of(obj)->find_attribute(s);
  if (!attr) return MAX_ERR_GENERIC;
  // On an integer attribute without a setter the value is clipped as a double and then cut towards
  // zero: 2.9 is stored as 2.
  return set_attribute(obj, attr, 1, &a);
}

}  // extern "C"
