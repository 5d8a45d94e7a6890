// kiv.bark~ in Pd: every frame summed in the 25 Bark bands, sent as one
// list.
#include "bands/bark/bark_declaration.h"
#include "bands/bark/bark_kernel.h"
#include "pd/pd_class.h"

namespace kiv::bands::bark {
namespace {

struct Bark {
  static constexpr const char* kClassName = bark::kClassName;
  static constexpr bool kBoxArguments = false;
  static constexpr int kSignalOutlets = 0;
  struct State {
    std::vector<int32_t> bin_bands;  // the band of each bin of a frame of fft_size / 2 bins
    double sums[kBands];
  };
  static constexpr std::array<pd::Bound<State>, 0> kAttributes{};

  static void prepare(State& s, const pd::Context& c) {
    s.bin_bands.assign(static_cast<size_t>(c.fft_size), 0);
    bin_bands(c.sr, c.bins, s.bin_bands.data());
  }
  // Amplitudes may be negative: a band sum not above 0 is sent as 0.
  // Magnitudes are summed as they are.
  static void frame(State& s, const pd::Context&, const double* re, const double* im, int32_t n,
                    const auto& out) {
    if (im) {
      sum_bands(s.bin_bands.data(), n, pd::MagnitudeBins{re, im}, s.sums);
    } else {
      sum_bands(s.bin_bands.data(), n, pd::AmplitudeBins{re}, s.sums);
      for (double& b : s.sums) b = b > 0.0 ? b : 0.0;
    }
    out.list(s.sums, kBands);
  }
};

}  // namespace
}  // namespace kiv::bands::bark

KIV_PD_SETUP(setup_kiv0x2ebark_tilde) { kiv::pd::signal_setup<kiv::bands::bark::Bark>(); }
