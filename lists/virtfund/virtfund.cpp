// kiv.virtfund: the virtual fundamental of a list of partial frequencies,
// with the duration of the estimation and whether the search succeeded.
#include <stdint.h>

#include "frame/message_object.h"
#include "lists/virtfund/virtfund_declaration.h"
#include "lists/virtfund/virtfund_kernel.h"
#include "lists/virtfund/virtfund_record.h"

namespace kiv::lists::virtfund {
namespace {

t_max_err virtfund_gridratio_set(t_virtfund* x, void*, t_clong argc, t_atom* argv) {
  if (argc < 1 || !argv) return MAX_ERR_NONE;
  const double r = atom_getfloat(argv);
  const Tolerance t = tolerance_of(r);
  x->gridratio = r;
  x->ratioup = t.up;
  x->ratiodown = t.down;
  return MAX_ERR_NONE;
}

void send_selector(void* outlet, const char* selector, t_atom* atom) {
  outlet_anything(outlet, gensym(selector), 1, atom);
}

void virtfund_list(t_virtfund* x, t_symbol*, t_clong argc, t_atom* argv) {
  const double t0 = systimer_gettime();
  x->itercount = 0;
  // The partials that take part, in list order; the smallest of them bounds
  // the fundamental from above.
  int64_t n = 0;
  frame::for_each_number(argc, argv, [&](t_clong, double v) {
    if (takes_part(v)) ++n;
  });
  double* values = nullptr;
  Level* levels = nullptr;
  if (n > 0) {
    const size_t bytes = static_cast<size_t>(n) * (sizeof(double) + sizeof(Level));
    t_ptr block = sysmem_newptr(bytes);
    if (!block) {
      object_error(&x->ob, "out of memory for a list of %lld partials", static_cast<long long>(n));
      return;
    }
    levels = reinterpret_cast<Level*>(block);
    values = reinterpret_cast<double*>(levels + n);
  }
  double bound = 0.0;
  int64_t kept = 0;
  frame::for_each_number(argc, argv, [&](t_clong, double v) {
    if (!takes_part(v)) return;
    if (kept == 0 || v < bound) bound = v;
    values[kept++] = v;
  });
  Search search{values, n, {x->ratioup, x->ratiodown}, x->max_iterations, levels};
  const double result = run(search, kLowestFundamental, bound * x->ratioup);
  x->itercount = search.itercount;
  const double t1 = systimer_gettime();
  if (levels) sysmem_freeptr(levels);

  t_atom atom;
  atom_setfloat(&atom, t1 - t0);
  send_selector(x->infoout, "calculation_time", &atom);
  if (result == kIterationLimit) {
    if (!x->quiet) object_warn(&x->ob, "%s", kIterationWarning);
    atom_setlong(&atom, 0);
    send_selector(x->infoout, "success", &atom);
  } else if (result != kNoFit) {
    atom_setlong(&atom, 1);
    send_selector(x->infoout, "success", &atom);
    outlet_float(x->estimateout, result);
  }
}

// Started through the host, so that the setter fills ratioup and ratiodown.
constexpr auto kGridratio =
    frame::attribute<t_virtfund>(kGridratioAttribute, KIV_FIELD(t_virtfund, gridratio))
        .set_by(virtfund_gridratio_set)
        .starting_at(kGridratioAttribute.initial, frame::Initial::kThroughSetter);
constexpr auto kMaxIterations =
    frame::attribute<t_virtfund>(kMaxIterationsAttribute, KIV_FIELD(t_virtfund, max_iterations))
        .filtered_where_made();
constexpr auto kQuiet = frame::attribute<t_virtfund>(kQuietAttribute, KIV_FIELD(t_virtfund, quiet));

struct Virtfund : frame::MessageObject<Virtfund, t_virtfund> {
  static constexpr const char* kClassName = virtfund::kClassName;
  static constexpr bool kOutletsAfterBoxArguments = true;
  // The right outlet is made first, so that the estimate's is the left one.
  static constexpr std::array kOutlets{&t_virtfund::infoout, &t_virtfund::estimateout};
  static constexpr const char* kInletText = "(list) Frequencies";
  // Kept on purpose: "Calulation" as the object's description spells it
  // (VirtfundTest.DeclaresItsAttributesAndOutlets pins it).
  static constexpr std::array kOutletTexts{"Virtual Fundamental Frequency Estimation",
                                           "Calulation Time"};
  using Attributes = frame::Attributes<kGridratio, kMaxIterations, kQuiet>;
  static constexpr auto list = virtfund_list;
};

}  // namespace
}  // namespace kiv::lists::virtfund

KIV_EXPORT int main() { return kiv::frame::message_main<kiv::lists::virtfund::Virtfund>(); }
