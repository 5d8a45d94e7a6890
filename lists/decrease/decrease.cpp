// kiv.decrease: how fast a list of amplitudes falls away from its first
// value.
#include <stddef.h>

#include "decrease_kernel.h"
#include "decrease_record.h"
#include "frame.h"

namespace {

using kiv::lists::decrease::t_decrease;

void decrease_list(t_decrease* x, t_symbol*, t_clong argc, t_atom* argv) {
  if (argc < 0 || !argv) argc = 0;
  const double reference = argc > 0 && kiv::is_number(argv[0]) ? atom_getfloat(&argv[0]) : 0.0;
  kiv::lists::decrease::Sums sums(reference);
  for (t_clong i = 0; i < argc; ++i)
    if (kiv::is_number(argv[i])) sums.add(i, atom_getfloat(&argv[i]));
  outlet_float(x->outlet, sums.result());
}

void decrease_assist(t_decrease*, void*, t_clong direction, t_clong, char* s) {
  kiv::write_assist(s, direction == ASSIST_INLET ? "(list) List of Amplitudes" : "Decrease Factor");
}

void* decrease_new(t_symbol*, t_clong, t_atom*) {
  auto* x = static_cast<t_decrease*>(object_alloc(kiv::plugin.cls));
  if (!x) return nullptr;
  x->outlet = outlet_new(x, nullptr);
  return kiv::finish_new(&x->ob);
}

void decrease_free(t_decrease* x) { kiv::splash_teardown(&x->ob); }

}  // namespace

KIV_EXPORT int main() {
  t_class* c = class_new("kiv.decrease", kiv::as_method(decrease_new),
                         kiv::as_method(decrease_free), sizeof(t_decrease), nullptr, A_GIMME, 0);
  kiv::common_class_setup(c);
  class_addmethod(c, kiv::as_method(decrease_list), "list", A_GIMME, 0);
  class_addmethod(c, kiv::as_method(decrease_assist), "assist", A_CANT, 0);
  kiv::add_splash_attribute(c, offsetof(t_decrease, splash));
  kiv::register_class(c);
  return 0;
}
