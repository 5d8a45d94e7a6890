// kiv.flatness~ in Pd: the flatness of every band between consecutive
// frequencies of "freq", sent as one list.
#include "bands/flatness/flatness_declaration.h"
#include "bands/flatness/flatness_kernel.h"
#include "pd/pd_class.h"

namespace kiv::bands::flatness {
namespace {

struct Flatness {
  static constexpr const char* kClassName = flatness::kClassName;
  static constexpr bool kBoxArguments = false;
  static constexpr int kSignalOutlets = 0;
  struct State {
    double freq[kMaxFrequencies];
    int32_t freq_count;
    int32_t edge_bins[kMaxFrequencies];
    double bands[kMaxFrequencies];
    int32_t last_frame_length;
  };
  static int32_t boundaries(const State& s) { return std::clamp(s.freq_count, 2, kMaxFrequencies); }
  static void rebuild_edges(State& s, const pd::Context& c) {
    for (int32_t i = 0; i < boundaries(s); ++i)
      s.edge_bins[i] = edge_bin(s.freq[i], c.sr, c.fft_size, s.last_frame_length);
  }
  // One value sets a single band from 0 Hz to half the sample rate; two or
  // more set the boundaries as given, the first 32 of them.
  static void set_freq(State& s, const pd::Context& c, std::span<const double> v) {
    if (v.size() == 1) {
      s.freq[0] = 0.0;
      s.freq[1] = c.sr * 0.5;
      s.freq_count = 2;
    } else {
      s.freq_count = static_cast<int32_t>(std::min<size_t>(v.size(), kMaxFrequencies));
      std::copy_n(v.begin(), s.freq_count, s.freq);
    }
    if (c.fft_size > 0) rebuild_edges(s, c);
  }
  static constexpr std::array kAttributes{pd::bind<State>(kFreqAttribute, set_freq)};

  static void prepare(State& s, const pd::Context& c) { rebuild_edges(s, c); }

  template <class Bins>
  static void analyse(State& s, const pd::Context& c, int32_t n, Bins bins, const auto& out) {
    if (n != s.last_frame_length) {
      s.last_frame_length = n;
      rebuild_edges(s, c);
    }
    const int32_t count = boundaries(s);
    band_flatnesses(s.edge_bins, count, n, bins, [&s](int32_t i, double v) { s.bands[i] = v; });
    out.list(s.bands, count - 1);
  }
  static void frame(State& s, const pd::Context& c, const double* re, const double* im, int32_t n,
                    const auto& out) {
    if (im)
      analyse(s, c, n, pd::MagnitudeBins{re, im}, out);
    else
      analyse(s, c, n, pd::AmplitudeBins{re}, out);
  }
};

}  // namespace
}  // namespace kiv::bands::flatness

KIV_PD_SETUP(setup_kiv0x2eflatness_tilde) {
  kiv::pd::signal_setup<kiv::bands::flatness::Flatness>();
}
