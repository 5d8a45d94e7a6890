// kiv.decrease in Pd: how fast a list of amplitudes falls away from its
// first value.
#include "lists/decrease/decrease_declaration.h"
#include "lists/decrease/decrease_kernel.h"
#include "pd/pd_class.h"

namespace kiv::lists::decrease {
namespace {

struct Decrease {
  static constexpr const char* kClassName = decrease::kClassName;
  static constexpr bool kBoxArguments = false;
  static constexpr int kOutlets = 1;
  struct State {};
  static constexpr std::array<pd::Bound<State>, 0> kAttributes{};

  static void list(State&, int argc, const t_atom* argv, const pd::MessageOut& out) {
    if (argc < 0 || !argv) argc = 0;
    Sums sums(argc > 0 && pd::is_number(argv[0]) ? atom_getfloat(&argv[0]) : 0.0);
    pd::for_each_number(argc, argv, [&](int i, double a) { sums.add(i, a); });
    out.number(0, sums.result());
  }
};

}  // namespace
}  // namespace kiv::lists::decrease

KIV_PD_SETUP(setup_kiv0x2edecrease) { kiv::pd::message_setup<kiv::lists::decrease::Decrease>(); }
