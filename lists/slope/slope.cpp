// kiv.slope: the least-squares slope of a list against its positions.
#include "frame/message_object.h"
#include "lists/slope/slope_declaration.h"
#include "lists/slope/slope_kernel.h"
#include "lists/slope/slope_record.h"

namespace kiv::lists::slope {
namespace {

void slope_list(t_slope* x, t_symbol*, t_clong argc, t_atom* argv) {
  if (argc < 0 || !argv) argc = 0;
  Sums sums;
  frame::for_each_number(argc, argv,
                         [&](t_clong i, double y) { sums.add(static_cast<int64_t>(i) + 1, y); });
  outlet_float(x->outlet, sums.slope(argc));
}

struct Slope : frame::MessageObject<Slope, t_slope> {
  static constexpr const char* kClassName = slope::kClassName;
  static constexpr bool kOutletsAfterBoxArguments = true;
  static constexpr std::array kOutlets{&t_slope::outlet};
  // Kept on purpose: a pitch-trend object's texts, "MIDI Note Number In"
  // and "Frequency Out", as the object's description gives them
  // (SlopeTest.AssistTexts pins them).
  static constexpr const char* kInletText = "MIDI Note Number In";
  static constexpr std::array kOutletTexts{"Frequency Out"};
  static constexpr auto list = slope_list;
};

}  // namespace
}  // namespace kiv::lists::slope

KIV_EXPORT int main() { return kiv::frame::message_main<kiv::lists::slope::Slope>(); }
