/*
 * Runs the steps every class shares in main, new and free, and hands their results on through the
 * global plugin record. Set-up fills that record while the class is being made; teardown later
 * reads the common-symbols table from it, so common_class_setup must have run first. Each instance
 * owns one splash object, reached by its "splash" attribute: finish_new stores it, dblclick opens
 * it and splash_teardown frees it.
 */
#include "frame/frame.h"

#include <limits.h>
#include <stdio.h>

namespace kiv::frame {

PluginState plugin;

void common_class_setup(t_class* c) {
  plugin.common = common_symbols_gettable();
  plugin.post_string = gensym("kiv_descriptors_post_string");
  class_addmethod(c, as_method(dblclick), "dblclick", A_CANT, 0);
  class_addmethod(c, as_method(fileusage), "fileusage", A_CANT, 0);
}

void add_splash_attribute(t_class* c, size_t splash_offset) {
  t_object* attr = attr_offset_new("splash", gensym("object"), 0, nullptr, nullptr,
                                   static_cast<t_clong>(splash_offset));
  class_addattr(c, attr);
  class_attr_addattr_parse(c, "splash", "invisible", gensym("long"), 0, "1");
}

void intern_container_symbol() { plugin.pfft_symbol = gensym("__pfft~__"); }

void register_class(t_class* c) {
  class_register(gensym("box"), c);
  plugin.cls = c;
}

void* finish_new(t_object* x) {
  auto* splash =
      static_cast<t_object*>(object_new_typed(gensym("nobox"), gensym("kiv.splash"), 0, nullptr));
  if (splash) {
    object_attr_setobj(x, gensym("splash"), splash);
    return x;
  }
  object_error(x, "%s", kInstallError);
  // The splash field is still null here, so splash_teardown, run by the class's free, returns
  // early. x is gone afterwards.
  object_free(x);
  return nullptr;
}

void splash_teardown(t_object* x) {
  t_object* splash = object_attr_getobj(x, gensym("splash"));
  if (!splash) return;
  // The close message needs a live object, so it goes out before the free.
  object_method_imp(splash, plugin.common->s_close, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr);
  object_free(splash);
}

void dblclick(t_object* x) {
  // Only tests that common_class_setup has run; the symbol itself is not used.
  if (!plugin.post_string) return;
  t_object* splash = object_attr_getobj(x, gensym("splash"));
  if (!splash) {
    object_error(x, "%s", kInstallError);
    return;
  }
  t_atom self;
  atom_setobj(&self, splash);
  typedmess(splash, gensym("open"), 1, &self);
}

void fileusage(t_object*, void*) {}

void process_box_args(void* x, t_clong argc, t_atom* argv) {
  if (argc < 0) argc = 0;
  // Clamped before narrowing: a count of 40000 would wrap to -25536 as a 16-bit short, but is
  // passed as 32767.
  attr_args_process(x, static_cast<short>(argc > SHRT_MAX ? SHRT_MAX : argc), argv);
}

void set_attr_setter(t_object* attr, method setter) {
  object_method_imp(attr, gensym("setmethod"), gensym("get"), nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr);
  object_method_imp(attr, gensym("setmethod"), gensym("set"), reinterpret_cast<void*>(setter),
                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void add_label(t_class* c, const char* attr, const char* label) {
  // The "s" format takes the label as one symbol, so its spaces do not split it.
  class_attr_addattr_format(c, attr, "label", gensym("symbol"), 0, "s", gensym_tr(label));
}

void add_style(t_class* c, const char* attr, const char* style, const char* enumvals) {
  class_attr_addattr_parse(c, attr, "style", gensym("symbol"), 0, style);
  if (enumvals) class_attr_addattr_parse(c, attr, "enumvals", gensym("atom"), 0, enumvals);
}

void add_declared_default(t_class* c, t_object* attr, const char* name, const char* text) {
  auto* type =
      static_cast<t_symbol*>(object_method_imp(attr, gensym("gettype"), nullptr, nullptr, nullptr,
                                               nullptr, nullptr, nullptr, nullptr, nullptr));
  class_attr_addattr_parse(c, name, "default", type, 0, text);
}

// Longer text is cut to ASSIST_STRING_MAXSIZE - 1 characters plus the terminator.
void write_assist(char* s, const char* text) { snprintf(s, ASSIST_STRING_MAXSIZE, "%s", text); }

}  // namespace kiv::frame
