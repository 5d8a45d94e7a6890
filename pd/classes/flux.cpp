// kiv.flux~ in Pd.
#include <string.h>

#include "pd/pd_class.h"
#include "spectral/flux/flux_declaration.h"
#include "spectral/flux/flux_kernel.h"

namespace kiv::spectral::flux {
namespace {

// Compares each spectral frame with a ring of earlier ones and holds the result as one value over
// the outlet's whole block. The ring must be allocated by prepare at DSP set-up before a frame
// runs. Messages only store numbers, so a new setting takes effect at the next frame.
struct Flux {
  static constexpr const char* kClassName = flux::kClassName;
  static constexpr bool kBoxArguments = true;
  static constexpr int kSignalOutlets = 1;
  struct State {
    int64_t frame;
    int64_t mode;
    int32_t frame_counter;
    std::vector<double> history;  // kSlots frames of fft_size values
  };
  static constexpr std::array kAttributes{
      pd::bind<State>(kFrameAttribute, pd::store<&State::frame>),
      pd::bind<State>(kModeAttribute, pd::store<&State::mode>)};

  // A fresh ring that starts silent.
  static void prepare(State& s, const pd::Context& c) {
    // frame_counter is not reset here, so the ring position carries on over the zeroed slots.
    s.history.assign(static_cast<size_t>(kSlots) * static_cast<size_t>(c.fft_size), 0.0);
  }
  static void frame(State& s, const pd::Context&, const double* re, const double* im, int32_t n,
                    const auto& out) {
    const int32_t mode = pd::saturate<int32_t>(static_cast<double>(s.mode));
    // The counter for the next frame is kept in the state, while the comparison below works from
    // step alone.
    const RingStep step = advance(s.frame_counter, static_cast<int32_t>(s.frame));
    s.frame_counter = step.next_counter;
    out.value(0, im ? compare_power(re, im, s.history.data(), n, step, mode)
                    : compare_amplitude(re, s.history.data(), n, step, mode));
  }
};

}  // namespace
}  // namespace kiv::spectral::flux

KIV_PD_SETUP(setup_kiv0x2eflux_tilde) { kiv::pd::signal_setup<kiv::spectral::flux::Flux>(); }
