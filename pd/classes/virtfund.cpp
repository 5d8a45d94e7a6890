// kiv.virtfund in Pd: the virtual fundamental of a list of partial
// frequencies, with the duration of the estimation and whether the search
// succeeded.
#include "lists/virtfund/virtfund_declaration.h"
#include "lists/virtfund/virtfund_kernel.h"
#include "pd/pd_class.h"

namespace kiv::lists::virtfund {
namespace {

struct Virtfund {
  static constexpr const char* kClassName = virtfund::kClassName;
  static constexpr bool kBoxArguments = true;
  static constexpr int kOutlets = 2;  // the estimate, then the information
  struct State {
    double gridratio;
    Tolerance tolerance;
    int64_t max_iterations;
    int8_t quiet;
  };
  static void set_gridratio(State& s, const pd::Context&, std::span<const double> v) {
    s.gridratio = v[0];
    s.tolerance = tolerance_of(v[0]);
  }
  static constexpr std::array kAttributes{
      pd::bind<State>(kGridratioAttribute, set_gridratio),
      pd::bind<State>(kMaxIterationsAttribute, pd::store<&State::max_iterations>),
      pd::bind<State>(kQuietAttribute, pd::store<&State::quiet>)};

  static void list(State& s, int argc, const t_atom* argv, const pd::MessageOut& out) {
    const double t0 = sys_getrealtime();
    // The partials that take part, in list order; the smallest of them
    // bounds the fundamental from above.
    std::vector<double> values;
    pd::for_each_number(argc, argv, [&](int, double v) {
      if (takes_part(v)) values.push_back(v);
    });
    std::vector<Level> levels(values.size());
    const double bound = values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
    Search search{values.data(), static_cast<int64_t>(values.size()), s.tolerance, s.max_iterations,
                  levels.data()};
    const double result = run(search, kLowestFundamental, bound * s.tolerance.up);
    // Milliseconds, as the Max host's timer gives them.
    out.message(1, "calculation_time", (sys_getrealtime() - t0) * 1000.0);
    if (result == kIterationLimit) {
      if (!s.quiet) pd_error(out.owner, "%s: %s", kClassName, kIterationWarning);
      out.message(1, "success", 0.0);
    } else if (result != kNoFit) {
      out.message(1, "success", 1.0);
      out.number(0, result);
    }
  }
};

}  // namespace
}  // namespace kiv::lists::virtfund

KIV_PD_SETUP(setup_kiv0x2evirtfund) { kiv::pd::message_setup<kiv::lists::virtfund::Virtfund>(); }
