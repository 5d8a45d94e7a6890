// The class frame every plug-in of kiv.descriptors carries: the common class
// set-up of main, the splash object and installation check, the splash
// teardown, dblclick, fileusage and the assist conventions.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <initializer_list>
#include <string_view>

#include "frame/max_api.h"

// The one symbol a plug-in exports. On Windows hidden visibility exports
// nothing by itself: the entry point is marked for export.
#if defined(_WIN32)
#define KIV_EXPORT __declspec(dllexport)
#else
#define KIV_EXPORT __attribute__((visibility("default")))
#endif

namespace kiv::frame {

// State a plug-in's main leaves behind; it lives as long as the loaded file.
struct PluginState {
  t_class* cls = nullptr;
  t_common_symbols_table* common = nullptr;
  t_symbol* post_string = nullptr;  // "kiv_descriptors_post_string"
  t_symbol* pfft_symbol = nullptr;  // "__pfft~__", signal classes only
};
extern PluginState plugin;

inline constexpr const char* kInstallError =
    "kiv.descriptors is not properly installed. Extensions folder is missing!";

// Common class set-up, run by every main directly after class_new: fetches
// the common-symbols table, interns the post-string symbol and adds
// "dblclick" and "fileusage".
void common_class_setup(t_class* c);

// The invisible "splash" attribute at the instance's splash field.
void add_splash_attribute(t_class* c, size_t splash_offset);

// Interns "__pfft~__" for the spectral input stage (signal classes).
void intern_container_symbol();

// Registers the class in the "box" name space and keeps it for new.
void register_class(t_class* c);

// Last step of every new: creates the splash object. On failure posts the
// installation error, frees the half-built instance (running the class's
// free) and returns null; otherwise returns the instance.
void* finish_new(t_object* x);

// First step of every free after z_dsp_free: tells the splash object it is
// going and frees it.
void splash_teardown(t_object* x);

void dblclick(t_object* x);
void fileusage(t_object* x, void* w);

// Host methods are registered and called through plain function pointers;
// these casts go through the host's generic method type.
template <class F>
method as_method(F f) {
  return reinterpret_cast<method>(f);
}
template <class F>
t_perfroutine64 as_perform(F f) {
  return reinterpret_cast<t_perfroutine64>(reinterpret_cast<method>(f));
}

// Writes an assist text into the host's buffer with a fixed "%s" format.
void write_assist(char* s, const char* text);

// Applies the "@name value ..." settings typed into the box. The host's call
// takes a 16-bit count: longer argument lists are cut at 32767 atoms.
void process_box_args(void* x, t_clong argc, t_atom* argv);

// Gives an attribute a setter of its own through its "setmethod" message;
// its getter stays the host's default one.
void set_attr_setter(t_object* attr, method setter);

// Attaches an attribute's "label", translated, as a symbol.
void add_label(t_class* c, const char* attr, const char* label);

// Attaches an attribute's "style" and, where given, its "enumvals".
void add_style(t_class* c, const char* attr, const char* style, const char* enumvals);

// Attaches the "default" a class declares for an attribute, parsed as the
// attribute's own type (which the attribute object gives).
void add_declared_default(t_class* c, t_object* attr, const char* name, const char* text);

// A "long" attribute's value where a 32-bit integer is wanted. Beyond the
// 32-bit range (where C long is 64-bit) it saturates, so that a huge value
// means what the nearest 32-bit one means.
constexpr t_int32 saturate_int32(t_clong v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<t_int32>(v);
}

// True when the offsets rise strictly: the fields named lie in the record in
// the order given. Each record header pins its fields' order with it
// (KIV_PIN_RECORD below).
constexpr bool in_order(std::initializer_list<size_t> offsets) {
  bool first = true;
  size_t previous = 0;
  for (size_t offset : offsets) {
    if (!first && offset <= previous) return false;
    first = false;
    previous = offset;
  }
  return true;
}

// An atom counts as a number when it is an integer or a float.
inline bool is_number(const t_atom& a) { return a.a_type == A_LONG || a.a_type == A_FLOAT; }

// The entries of a list that are numbers, in list order: f(i, value) for
// each, i its place in the list. A negative count or no atoms is an empty
// list.
template <class F>
void for_each_number(t_clong argc, const t_atom* argv, F f) {
  if (argc < 0 || !argv) return;
  for (t_clong i = 0; i < argc; ++i)
    if (is_number(argv[i])) f(i, atom_getfloat(&argv[i]));
}

// Width in bytes that the host stores for an attribute type, 0 if unknown.
constexpr size_t attr_width(std::string_view type) {
  if (type == "long") return sizeof(t_clong);
  if (type == "float64") return 8;
  if (type == "char") return 1;
  if (type == "atom_long") return 8;
  if (type == "object") return sizeof(void*);
  return 0;
}

}  // namespace kiv::frame

// Pins a record's layout: its first own field directly after the host's
// header, and the fields named in the order given.
//   KIV_PIN_RECORD(t_flux, t_pxobject, pfft, splash, fft_size, ...);
#define KIV_PIN_RECORD(T, header, first, ...)                                                \
  static_assert(offsetof(T, first) == sizeof(header),                                        \
                #T ": the first own field follows the host's header");                       \
  static_assert(::kiv::frame::in_order({offsetof(T, first) KIV_OFFSETS_OF(T, __VA_ARGS__)}), \
                #T ": the fields keep their order")

// ", offsetof(T, f)" for every field f named (up to 27 of them): each
// rescan of KIV_RESCAN takes the list one field further.
#define KIV_OFFSETS_OF(T, ...) __VA_OPT__(KIV_RESCAN(KIV_OFFSETS_STEP(T, __VA_ARGS__)))
#define KIV_OFFSETS_STEP(T, f, ...) \
  , offsetof(T, f) __VA_OPT__(KIV_OFFSETS_AGAIN KIV_NO_ARGS(T, __VA_ARGS__))
#define KIV_OFFSETS_AGAIN() KIV_OFFSETS_STEP
#define KIV_NO_ARGS ()
#define KIV_RESCAN(...) KIV_RESCAN3(KIV_RESCAN3(KIV_RESCAN3(__VA_ARGS__)))
#define KIV_RESCAN3(...) KIV_RESCAN1(KIV_RESCAN1(KIV_RESCAN1(__VA_ARGS__)))
#define KIV_RESCAN1(...) KIV_RESCAN0(KIV_RESCAN0(KIV_RESCAN0(__VA_ARGS__)))
#define KIV_RESCAN0(...) __VA_ARGS__
