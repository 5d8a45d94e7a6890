// kiv.slope: the least-squares slope of a list against its positions.
#include <stddef.h>

#include "frame.h"
#include "slope_kernel.h"
#include "slope_record.h"

namespace {

using kiv::lists::slope::t_slope;

void slope_list(t_slope* x, t_symbol*, t_clong argc, t_atom* argv) {
  if (argc < 0 || !argv) argc = 0;
  kiv::lists::slope::Sums sums;
  for (t_clong i = 0; i < argc; ++i)
    if (kiv::is_number(argv[i])) sums.add(static_cast<int64_t>(i) + 1, atom_getfloat(&argv[i]));
  outlet_float(x->outlet, sums.slope(argc));
}

void slope_assist(t_slope*, void*, t_clong direction, t_clong, char* s) {
  kiv::write_assist(s, direction == ASSIST_INLET ? "MIDI Note Number In" : "Frequency Out");
}

void* slope_new(t_symbol*, t_clong argc, t_atom* argv) {
  auto* x = static_cast<t_slope*>(object_alloc(kiv::plugin.cls));
  if (!x) return nullptr;
  kiv::process_box_args(x, argc, argv);
  x->outlet = outlet_new(x, nullptr);
  return kiv::finish_new(&x->ob);
}

void slope_free(t_slope* x) { kiv::splash_teardown(&x->ob); }

}  // namespace

KIV_EXPORT int main() {
  t_class* c = class_new("kiv.slope", kiv::as_method(slope_new), kiv::as_method(slope_free),
                         sizeof(t_slope), nullptr, A_GIMME, 0);
  kiv::common_class_setup(c);
  class_addmethod(c, kiv::as_method(slope_list), "list", A_GIMME, 0);
  class_addmethod(c, kiv::as_method(slope_assist), "assist", A_CANT, 0);
  kiv::add_splash_attribute(c, offsetof(t_slope, splash));
  kiv::register_class(c);
  return 0;
}
