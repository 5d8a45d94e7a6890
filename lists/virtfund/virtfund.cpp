// kiv.virtfund: the virtual fundamental of a list of partial frequencies,
// with the duration of the estimation and whether the search succeeded.
#include <stddef.h>
#include <stdint.h>

#include "frame.h"
#include "virtfund_kernel.h"
#include "virtfund_record.h"

namespace {

namespace vf = kiv::lists::virtfund;

using kiv::lists::virtfund::t_virtfund;

inline constexpr const char* kIterationWarning =
    "had to stop, too many iterations, try increasing max_iterations attribute";

t_max_err virtfund_gridratio_set(t_virtfund* x, void*, t_clong argc, t_atom* argv) {
  if (argc < 1 || !argv) return MAX_ERR_NONE;
  const double r = atom_getfloat(argv);
  x->gridratio = r;
  x->ratioup = r + 1.0;
  x->ratiodown = 1.0 / (r + 1.0);
  return MAX_ERR_NONE;
}

void send_selector(void* outlet, const char* selector, t_atom* atom) {
  outlet_anything(outlet, gensym(selector), 1, atom);
}

void virtfund_list(t_virtfund* x, t_symbol*, t_clong argc, t_atom* argv) {
  if (argc < 0 || !argv) argc = 0;
  const double t0 = systimer_gettime();
  x->itercount = 0;
  // The partials that take part, in list order; the smallest of them bounds
  // the fundamental from above.
  int64_t n = 0;
  for (t_clong i = 0; i < argc; ++i)
    if (kiv::is_number(argv[i]) && vf::takes_part(atom_getfloat(&argv[i]))) ++n;
  double* values = nullptr;
  vf::Level* levels = nullptr;
  if (n > 0) {
    const size_t bytes = static_cast<size_t>(n) * (sizeof(double) + sizeof(vf::Level));
    void* block = sysmem_newptr(bytes);
    if (!block) {
      object_error(&x->ob, "out of memory for a list of %lld partials", static_cast<long long>(n));
      return;
    }
    levels = static_cast<vf::Level*>(block);
    values = reinterpret_cast<double*>(levels + n);
  }
  double bound = 0.0;
  int64_t kept = 0;
  for (t_clong i = 0; i < argc; ++i) {
    if (!kiv::is_number(argv[i])) continue;
    const double v = atom_getfloat(&argv[i]);
    if (!vf::takes_part(v)) continue;
    if (kept == 0 || v < bound) bound = v;
    values[kept++] = v;
  }
  vf::Search search{values, n, {x->ratioup, x->ratiodown}, x->max_iterations, levels};
  const double result = vf::run(search, vf::kLowestFundamental, bound * x->ratioup);
  x->itercount = search.itercount;
  const double t1 = systimer_gettime();
  if (levels) sysmem_freeptr(levels);

  t_atom atom;
  atom_setfloat(&atom, t1 - t0);
  send_selector(x->infoout, "calculation_time", &atom);
  if (result == vf::kIterationLimit) {
    if (!x->quiet) object_warn(&x->ob, "%s", kIterationWarning);
    atom_setlong(&atom, 0);
    send_selector(x->infoout, "success", &atom);
  } else if (result != vf::kNoFit) {
    atom_setlong(&atom, 1);
    send_selector(x->infoout, "success", &atom);
    outlet_float(x->estimateout, result);
  }
}

void virtfund_assist(t_virtfund*, void*, t_clong direction, t_clong index, char* s) {
  if (direction == ASSIST_INLET)
    kiv::write_assist(s, "(list) Frequencies");
  else if (index == 0)
    kiv::write_assist(s, "Virtual Fundamental Frequency Estimation");
  else
    kiv::write_assist(s, "Calulation Time");
}

void* virtfund_new(t_symbol*, t_clong argc, t_atom* argv) {
  auto* x = static_cast<t_virtfund*>(object_alloc(kiv::plugin.cls));
  if (!x) return nullptr;
  object_attr_setfloat(x, gensym("gridratio"), 0.01);
  x->max_iterations = 1024;
  kiv::process_box_args(x, argc, argv);
  x->infoout = outlet_new(x, nullptr);
  x->estimateout = outlet_new(x, nullptr);
  return kiv::finish_new(&x->ob);
}

void virtfund_free(t_virtfund* x) { kiv::splash_teardown(&x->ob); }

}  // namespace

KIV_EXPORT int main() {
  t_class* c = class_new("kiv.virtfund", kiv::as_method(virtfund_new),
                         kiv::as_method(virtfund_free), sizeof(t_virtfund), nullptr, A_GIMME, 0);
  kiv::common_class_setup(c);
  class_addmethod(c, kiv::as_method(virtfund_list), "list", A_GIMME, 0);
  class_addmethod(c, kiv::as_method(virtfund_assist), "assist", A_CANT, 0);
  kiv::add_splash_attribute(c, offsetof(t_virtfund, splash));

  t_object* attr = KIV_ATTR_OFFSET_NEW("gridratio", "float64", t_virtfund, gridratio);
  kiv::set_attr_setter(attr, kiv::as_method(virtfund_gridratio_set));
  class_addattr(c, attr);
  kiv::add_label(c, "gridratio", "Grid Ratio");

  attr = KIV_ATTR_OFFSET_NEW("max_iterations", "atom_long", t_virtfund, max_iterations);
  class_addattr(c, attr);
  kiv::add_label(c, "max_iterations", "Maximum Number of Iterations");
  attr_addfilter_clip(attr, 1.0, 2147483647.0, 1, 1);

  class_addattr(c, KIV_ATTR_OFFSET_NEW("quiet", "char", t_virtfund, quiet));
  kiv::add_label(c, "quiet", "Quiet Mode");
  class_attr_addattr_parse(c, "quiet", "style", gensym("symbol"), 0, "onoff");

  kiv::register_class(c);
  return 0;
}
