// kiv.decrease: how fast a list of amplitudes falls away from its first
// value.
#include "frame/message_object.h"
#include "lists/decrease/decrease_declaration.h"
#include "lists/decrease/decrease_kernel.h"
#include "lists/decrease/decrease_record.h"

namespace kiv::lists::decrease {
namespace {

void decrease_list(t_decrease* x, t_symbol*, t_clong argc, t_atom* argv) {
  // A null argv counts as an empty list, which still sends 0.0.
  if (argc < 0 || !argv) argc = 0;
  // The count is tested first, since an empty list has no argv[0] to read.
  const double reference = argc > 0 && frame::is_number(argv[0]) ? atom_getfloat(&argv[0]) : 0.0;
  Sums sums(reference);
  frame::for_each_number(argc, argv, [&](t_clong i, double a) { sums.add(i, a); });
  outlet_float(x->outlet, sums.result());
}

struct Decrease : frame::MessageObject<Decrease, t_decrease> {
  static constexpr const char* kClassName = decrease::kClassName;
  // No attribute to set.
  static constexpr bool kBoxArguments = false;
  static constexpr std::array kOutlets{&t_decrease::outlet};
  static constexpr const char* kInletText = "(list) List of Amplitudes";
  static constexpr std::array kOutletTexts{"Decrease Factor"};
  static constexpr auto list = decrease_list;
};

}  // namespace
}  // namespace kiv::lists::decrease

KIV_EXPORT int main() { return kiv::frame::message_main<kiv::lists::decrease::Decrease>(); }
