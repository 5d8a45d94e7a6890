// Attributes declared once. One constant per attribute holds its name,
// type, field, label, style, clip filter, declared default, setter and the
// value new writes before the box arguments are applied; main declares the
// attribute from it and new writes its initial value from it, and kiv info
// and the package's files read what the host records of it.
//
// Every choice is made when the plug-in is compiled: a plug-in calls (and
// on Windows imports) only the host operations its attributes use.
#pragma once

#include <stddef.h>

#include <span>
#include <string_view>

#include "declaration/declaration.h"
#include "frame/frame.h"
#include "frame/max_api.h"

namespace kiv::frame {

// Where an attribute's value lives in the record. An array attribute names
// its elements' width and the place of the count the host keeps (a C long).
struct Field {
  size_t offset = 0;
  size_t width = 0;
  size_t count_offset = 0;
  size_t count_width = 0;
  t_clong max_count = 0;  // elements of an array attribute; 0 for a single value
};

}  // namespace kiv::frame

// The field f of the record T, for an attribute.
#define KIV_FIELD(T, f) \
  ::kiv::frame::Field { offsetof(T, f), sizeof(T::f) }
// The array field f of the record T with its count in the field count.
#define KIV_ARRAY_FIELD(T, f, count)                                       \
  ::kiv::frame::Field {                                                    \
    offsetof(T, f), sizeof(T::f[0]), offsetof(T, count), sizeof(T::count), \
        static_cast<t_clong>(sizeof(T::f) / sizeof(T::f[0]))               \
  }

namespace kiv::frame {

// A clip filter: a value set is raised to min and lowered to max, each
// where it is in force.
struct Clip {
  double min = 0.0;
  double max = 0.0;
  bool use_min = false;
  bool use_max = false;
};

// What new does with an attribute before the box arguments.
enum class Initial {
  kNone,           // the field stays as the host's allocation left it: zero
  kValue,          // the initial value is written into the field
  kThroughSetter,  // the attribute is set to the initial value through the
                   // host, so that the class's setter runs (a float64)
};

template <class T>
using Setter = t_max_err (*)(T* x, void* attr, t_clong argc, t_atom* argv);

template <class T>
struct Attribute {
  const char* name;
  const char* type;  // "long", "float64", "char" or "atom_long"
  Field field;
  const char* label = nullptr;     // "label", translated
  const char* style = nullptr;     // "style": "onoff", "enumindex"
  const char* enumvals = nullptr;  // "enumvals" of an "enumindex" attribute
  bool style_first = false;        // "style" and "enumvals" attached before "label"
  // "default" as the class declares it, parsed as the attribute's own type.
  // It is what the host shows, not what new writes (initial below).
  const char* declared_default = nullptr;
  Clip clip{};
  // The clip filter goes on the attribute that class_attr_get finds by its
  // name; false: on the attribute object made, directly.
  bool clip_by_name = true;
  Setter<T> setter = nullptr;  // a setter of the class's own; the getter stays the host's
  Initial initial_by = Initial::kNone;
  double initial = 0.0;
  std::span<const double> initial_values{};  // an array attribute's, its count with them

  // Each member below gives the declaration with one thing more, so that a
  // declaration reads as one phrase: attribute(...) below, then what the
  // attribute has besides.

  // A clip filter: values set are clamped to min..max, or only raised to min.
  constexpr Attribute clipped(double min, double max) const {
    return with([=](Attribute& a) { a.clip = {min, max, true, true}; });
  }
  constexpr Attribute at_least(double min) const {
    return with([=](Attribute& a) { a.clip = {min, 0.0, true, false}; });
  }
  // The clip filter goes on the attribute object made, not on the one the
  // class finds by the attribute's name.
  constexpr Attribute filtered_where_made() const {
    return with([](Attribute& a) { a.clip_by_name = false; });
  }
  // new starts the attribute at v: written into the field, or set through
  // the host so that the setter runs.
  constexpr Attribute starting_at(double v, Initial by = Initial::kValue) const {
    return with([=](Attribute& a) {
      a.initial_by = by;
      a.initial = v;
    });
  }
  // new starts an array attribute at these values, its count with them.
  constexpr Attribute starting_at(std::span<const double> values) const {
    return with([=](Attribute& a) {
      a.initial_by = Initial::kValue;
      a.initial_values = values;
    });
  }
  constexpr Attribute set_by(Setter<T> s) const {
    return with([=](Attribute& a) { a.setter = s; });
  }
  // The "default" the host shows, which need not be what new writes.
  constexpr Attribute declaring_default(const char* text) const {
    return with([=](Attribute& a) { a.declared_default = text; });
  }
  // A "style" (and its "enumvals") attached after the label, or before it.
  constexpr Attribute styled(const char* s, const char* values = nullptr) const {
    return with([=](Attribute& a) {
      a.style = s;
      a.enumvals = values;
    });
  }
  constexpr Attribute styled_before_label(const char* s, const char* values = nullptr) const {
    return styled(s, values).style_before_label();
  }
  // The style (and its "enumvals") attached before the label.
  constexpr Attribute style_before_label() const {
    return with([](Attribute& a) { a.style_first = true; });
  }

 private:
  template <class F>
  constexpr Attribute with(F change) const {
    Attribute a = *this;
    change(a);
    return a;
  }
};

// An attribute of the record T: its name, type, field and label (null: no
// label); the members above add the rest.
//   frame::attribute<t_rolloff>("rolloff", "float64", KIV_FIELD(t_rolloff, rolloff),
//                               "Rolloff Percentage (0.-1.)").clipped(0.0, 1.0).starting_at(0.95)
template <class T>
constexpr Attribute<T> attribute(const char* name, const char* type, Field field,
                                 const char* label = nullptr) {
  return {.name = name, .type = type, .field = field, .label = label};
}

// The attribute a class declares for every host (declaration/), at the
// field f of the record T: its name, type, label, range, style, declared
// default and starting value. What only Max has (a setter, the place of the
// style or of the clip filter, a start through the host) is added as above.
template <class T>
constexpr Attribute<T> attribute(const declaration::Attribute& d, Field field) {
  Attribute<T> a = attribute<T>(d.name, declaration::type_name(d.type), field, d.label);
  a.style = d.style;
  a.enumvals = d.enumvals;
  a.declared_default = d.declared_default;
  a.clip = {d.range.min, d.range.max, d.range.use_min, d.range.use_max};
  if (d.starts) {
    a.initial_by = Initial::kValue;
    a.initial = d.initial;
    a.initial_values = d.initial_values;
  }
  return a;
}

namespace detail {

template <const auto& A>
void add_style(t_class* c) {
  if constexpr (A.style != nullptr) frame::add_style(c, A.name, A.style, A.enumvals);
}

// Writes v into the field of the attribute's type at field.
template <const auto& A>
void store_initial(char* field, double v) {
  constexpr std::string_view type = A.type;
  if constexpr (type == "float64")
    *reinterpret_cast<double*>(field) = v;
  else if constexpr (type == "long")
    *reinterpret_cast<t_clong*>(field) = static_cast<t_clong>(v);
  else if constexpr (type == "atom_long")
    *reinterpret_cast<t_atom_long*>(field) = static_cast<t_atom_long>(v);
  else
    *field = static_cast<char>(v);
}

}  // namespace detail

// main: makes the attribute from its declaration and adds it to the class,
// then attaches, in this order, its style (where it goes first), label,
// style, declared default and clip filter.
template <const auto& A>
void add_attribute(t_class* c) {
  static_assert(attr_width(A.type) != 0, "unknown attribute type");
  static_assert(attr_width(A.type) == A.field.width,
                "field width differs from the attribute type's width");
  t_object* attr;
  if constexpr (A.field.max_count > 0) {
    static_assert(A.field.count_width == sizeof(t_clong),
                  "the host keeps an array's count in a C long");
    attr = attr_offset_array_new(A.name, gensym(A.type), A.field.max_count, 0, nullptr, nullptr,
                                 static_cast<t_clong>(A.field.count_offset),
                                 static_cast<t_clong>(A.field.offset));
  } else {
    attr = attr_offset_new(A.name, gensym(A.type), 0, nullptr, nullptr,
                           static_cast<t_clong>(A.field.offset));
  }
  if constexpr (A.setter != nullptr) set_attr_setter(attr, as_method(A.setter));
  class_addattr(c, attr);
  if constexpr (A.style_first) detail::add_style<A>(c);
  if constexpr (A.label != nullptr) add_label(c, A.name, A.label);
  if constexpr (!A.style_first) detail::add_style<A>(c);
  if constexpr (A.declared_default != nullptr)
    add_declared_default(c, attr, A.name, A.declared_default);
  if constexpr (A.clip.use_min || A.clip.use_max) {
    void* target;
    if constexpr (A.clip_by_name)
      target = class_attr_get(c, gensym(A.name));
    else
      target = attr;
    attr_addfilter_clip(target, A.clip.min, A.clip.max, A.clip.use_min, A.clip.use_max);
  }
}

// new: the attribute's initial value, before the box arguments.
template <const auto& A, class T>
void write_initial(T* x) {
  if constexpr (A.initial_by == Initial::kThroughSetter) {
    static_assert(std::string_view(A.type) == "float64", "set through the host as a float");
    object_attr_setfloat(x, gensym(A.name), A.initial);
  } else if constexpr (A.initial_by == Initial::kValue) {
    char* base = reinterpret_cast<char*>(x);
    if constexpr (A.field.max_count > 0) {
      for (size_t i = 0; i < A.initial_values.size(); ++i)
        detail::store_initial<A>(base + A.field.offset + i * A.field.width, A.initial_values[i]);
      *reinterpret_cast<t_clong*>(base + A.field.count_offset) =
          static_cast<t_clong>(A.initial_values.size());
    } else {
      detail::store_initial<A>(base + A.field.offset, A.initial);
    }
  }
}

// A class's attributes, in the order main declares them.
template <const auto&... A>
struct Attributes {
  static void declare([[maybe_unused]] t_class* c) { (add_attribute<A>(c), ...); }
  template <class T>
  static void write_initial([[maybe_unused]] T* x) {
    (frame::write_initial<A>(x), ...);
  }
};

}  // namespace kiv::frame
