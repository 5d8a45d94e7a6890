// kiv.ampstats~ in Pd: minimum, mean, maximum and sum of every frame.
#include "pd/pd_class.h"
#include "spectral/ampstats/ampstats_declaration.h"
#include "spectral/ampstats/ampstats_kernel.h"

namespace kiv::spectral::ampstats {
namespace {

// Sends four statistics of each spectral frame, one to each signal outlet. A null im marks a frame
// of plain amplitudes; otherwise magnitudes are taken from the re and im pairs. State is empty, so
// no frame affects the next.
struct Ampstats {
  static constexpr const char* kClassName = ampstats::kClassName;
  static constexpr bool kBoxArguments = false;
  static constexpr int kSignalOutlets = 4;
  struct State {};
  static constexpr std::array<pd::Bound<State>, 0> kAttributes{};

  static void frame(State&, const pd::Context&, const double* re, const double* im, int32_t n,
                    const auto& out) {
    if (n <= 0) return;
    const FrameStats s = im ? magnitude_stats(re, im, n) : amplitude_stats(re, n);
    out.value(0, s.minimum);
    out.value(1, s.mean);
    out.value(2, s.maximum);
    out.value(3, s.sum);
  }
};

}  // namespace
}  // namespace kiv::spectral::ampstats

// Pd's loader spells the dot as 0x2e and the tilde as _tilde.
KIV_PD_SETUP(setup_kiv0x2eampstats_tilde) {
  kiv::pd::signal_setup<kiv::spectral::ampstats::Ampstats>();
}
