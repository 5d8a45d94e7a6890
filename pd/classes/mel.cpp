// kiv.mel~ in Pd: every frame through a bank of "bands" triangular mel
// filters, sent as one list.
#include "bands/mel/mel_declaration.h"
#include "bands/mel/mel_kernel.h"
#include "pd/pd_class.h"

namespace kiv::bands::mel {
namespace {

struct Mel {
  static constexpr const char* kClassName = mel::kClassName;
  static constexpr bool kBoxArguments = true;
  static constexpr int kSignalOutlets = 0;
  struct State {
    int32_t bands;
    int32_t table_bands;
    double max_mel;
    std::vector<double> edge_freqs, band_values, band_norms, list;
    std::vector<int32_t> edge_bins;
    FilterTable table() {
      return {edge_freqs.data(), edge_bins.data(), band_values.data(), band_norms.data()};
    }
  };
  static void rebuild(State& s, const pd::Context& c) {
    s.table_bands = s.bands;
    build(s.table(), s.table_bands, c.sr, c.fft_size, s.max_mel);
  }
  // The bank is built again for the new count once the sizes are known.
  static void set_bands(State& s, const pd::Context& c, std::span<const double> v) {
    s.bands = clamp_bands(pd::saturate<int64_t>(v[0]));
    if (c.fft_size > 0) rebuild(s, c);
  }
  static constexpr std::array kAttributes{pd::bind<State>(kBandsAttribute, set_bands)};

  // The four tables at their largest size, the bank empty until the first
  // set-up.
  static void init(State& s) {
    s.edge_freqs.assign(kTableSize, 0.0);
    s.edge_bins.assign(kTableSize, 0);
    s.band_values.assign(kTableSize, 0.0);
    s.band_norms.assign(kTableSize, 0.0);
    clear(s.table(), kTableSize);
    s.table_bands = s.bands;
  }
  static void prepare(State& s, const pd::Context& c) {
    s.max_mel = mel(c.sr * 0.5);
    rebuild(s, c);
  }
  // Bands the bank does not have ("bands" grew) are sent as 0.
  static void frame(State& s, const pd::Context&, const double* re, const double* im, int32_t n,
                    const auto& out) {
    if (im)
      apply(s.table(), s.table_bands, n, pd::PowerBins{re, im}, s.band_values.data());
    else
      apply(s.table(), s.table_bands, n, pd::AmplitudeBins{re}, s.band_values.data());
    s.list.assign(static_cast<size_t>(s.bands), 0.0);
    std::copy_n(s.band_values.begin(), std::min(s.bands, s.table_bands), s.list.begin());
    out.list(s.list.data(), s.bands);
  }
};

}  // namespace
}  // namespace kiv::bands::mel

KIV_PD_SETUP(setup_kiv0x2emel_tilde) { kiv::pd::signal_setup<kiv::bands::mel::Mel>(); }
