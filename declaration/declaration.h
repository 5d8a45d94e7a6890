// What a class of the collection is, apart from any host: its attributes
// (name, type, label, starting value, range, style) as data. Each class
// declares them once, in its own folder (NAME_declaration.h); the Max
// adapter (frame/) and the Pd adapter (pd/) build the host's attributes
// from the same constants. This header includes no host's declarations.
#pragma once

#include <math.h>
#include <stddef.h>
#include <stdint.h>

#include <limits>
#include <span>
#include <string_view>

namespace kiv::declaration {

// The host's attribute types, by the names Max gives them.
enum class Type { kLong, kFloat64, kChar, kAtomLong };

constexpr const char* type_name(Type t) {
  switch (t) {
    case Type::kLong:
      return "long";
    case Type::kFloat64:
      return "float64";
    case Type::kChar:
      return "char";
    case Type::kAtomLong:
      return "atom_long";
  }
  return "";
}

// A range values set are clamped to, each bound where it is in force.
struct Range {
  double min = 0.0;
  double max = 0.0;
  bool use_min = false;
  bool use_max = false;
};

struct Attribute {
  const char* name;
  Type type;
  const char* label = nullptr;  // null: none
  // The value the object starts with, before the creation arguments.
  bool starts = false;  // false: zero, as the host's allocation leaves it
  double initial = 0.0;
  std::span<const double> initial_values{};  // an array attribute's
  size_t max_count = 0;                      // elements of an array attribute; 0 for one value
  // The "default" the class declares for the host to show, where it differs
  // from the starting value; null: none.
  const char* declared_default = nullptr;
  Range range{};
  const char* style = nullptr;     // "onoff", "enumindex"
  const char* enumvals = nullptr;  // the names of an "enumindex" attribute's values
  // The class's own rule decides what a value set does (set_by in each
  // host's glue) instead of storing it.
  bool own_rule = false;

  constexpr Attribute clipped(double min, double max) const {
    Attribute a = *this;
    a.range = {min, max, true, true};
    return a;
  }
  constexpr Attribute at_least(double min) const {
    Attribute a = *this;
    a.range = {min, 0.0, true, false};
    return a;
  }
  constexpr Attribute starting_at(double v) const {
    Attribute a = *this;
    a.starts = true;
    a.initial = v;
    return a;
  }
  constexpr Attribute starting_at(std::span<const double> values) const {
    Attribute a = *this;
    a.starts = true;
    a.initial_values = values;
    return a;
  }
  constexpr Attribute holding(size_t count) const {
    Attribute a = *this;
    a.max_count = count;
    return a;
  }
  constexpr Attribute declaring_default(const char* text) const {
    Attribute a = *this;
    a.declared_default = text;
    return a;
  }
  constexpr Attribute styled(const char* s, const char* values = nullptr) const {
    Attribute a = *this;
    a.style = s;
    a.enumvals = values;
    return a;
  }
  constexpr Attribute with_own_rule() const {
    Attribute a = *this;
    a.own_rule = true;
    return a;
  }
};

// An attribute's name, type and label; the members above add the rest.
constexpr Attribute attribute(const char* name, Type type, const char* label = nullptr) {
  return {.name = name, .type = type, .label = label};
}

// A number as the Max host turns a float into an integer: not-a-number
// gives 0, values beyond the range its bound. The Pd and Vamp adapters store
// what a message or a parameter sets as the Max host would.
template <class I>
I saturate(double v) {
  if (isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
  if (v <= static_cast<double>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
  return static_cast<I>(v);
}

// The value stored for an attribute of the declared type.
inline double as_declared(Type type, double v) {
  switch (type) {
    case Type::kFloat64:
      return v;
    case Type::kChar:
      return saturate<int8_t>(v);
    case Type::kLong:
    case Type::kAtomLong:
      return static_cast<double>(saturate<int64_t>(v));
  }
  return v;
}

}  // namespace kiv::declaration
