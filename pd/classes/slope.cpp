// kiv.slope in Pd: the least-squares slope of a list against its positions.
#include "lists/slope/slope_declaration.h"
#include "lists/slope/slope_kernel.h"
#include "pd/pd_class.h"

namespace kiv::lists::slope {
namespace {

// Fits a line through the numbers of one list and answers with its slope, keeping nothing between
// lists.
struct Slope {
  static constexpr const char* kClassName = slope::kClassName;
  static constexpr bool kBoxArguments = true;
  static constexpr int kOutlets = 1;
  struct State {};
  static constexpr std::array<pd::Bound<State>, 0> kAttributes{};

  static void list(State&, int argc, const t_atom* argv, const pd::MessageOut& out) {
    if (argc < 0 || !argv) argc = 0;
    Sums sums;
    // Positions count from 1 and non-numbers use theirs up: "5 foo 7" adds (1, 5) and (3, 7), and
    // slope gets the full length 3.
    pd::for_each_number(argc, argv, [&](int i, double y) { sums.add(int64_t{i} + 1, y); });
    out.number(0, sums.slope(argc));
  }
};

}  // namespace
}  // namespace kiv::lists::slope

KIV_PD_SETUP(setup_kiv0x2eslope) { kiv::pd::message_setup<kiv::lists::slope::Slope>(); }
