// kiv.freqpeak~ in Pd: the spectral peaks of every frame as the list
// "Freq1 Amp1 Freq2 Amp2...".
#include "bands/freqpeak/freqpeak_declaration.h"
#include "bands/freqpeak/freqpeak_kernel.h"
#include "pd/pd_class.h"

namespace kiv::bands::freqpeak {
namespace {

// Scans each spectral frame for peaks into two work arrays, writes them as pairs into a flat store
// and hands that store on as a list. The store outlives the frame, so its pairs stay until they
// are overwritten or the store is made anew. set_peaks and prepare only flag a new store; the next
// frame makes it, so slots and the store's length of 2 * slots change together.
struct Freqpeak {
  static constexpr const char* kClassName = freqpeak::kClassName;
  static constexpr bool kBoxArguments = true;
  static constexpr int kSignalOutlets = 0;
  struct State {
    double threshold;
    int8_t autolength;
    int32_t peaks;
    bool new_store = true;  // the next frame makes a store for "peaks"
    int32_t slots = 0;      // the pairs of the store
    int32_t found = 0;      // the pairs the last frame found
    std::vector<double> positions, heights, store;
  };
  static void set_peaks(State& s, const pd::Context&, std::span<const double> v) {
    const int32_t peaks = clamp_peaks(pd::saturate<int64_t>(v[0]));
    // Repeating the count in force keeps the stored pairs; only a real change leads to a zeroed
    // store.
    if (peaks != s.peaks) {
      s.peaks = peaks;
      s.new_store = true;
    }
  }
  static constexpr std::array kAttributes{
      pd::bind<State>(kThresholdAttribute, pd::store<&State::threshold>),
      pd::bind<State>(kAutolengthAttribute, pd::store<&State::autolength>),
      pd::bind<State>(kPeaksAttribute, set_peaks)};

  static void prepare(State& s, const pd::Context& c) {
    s.positions.assign(static_cast<size_t>(c.fft_size), 0.0);
    s.heights.assign(static_cast<size_t>(c.fft_size), 0.0);
    s.new_store = true;
  }

  template <class Bins>
  static void analyse(State& s, const pd::Context& c, int32_t n, Bins bins, const auto& out) {
    const Factors f = factors(c.sr, n);
    if (s.new_store) {
      s.slots = s.peaks;
      s.store.assign(static_cast<size_t>(2 * s.slots), 0.0);
      s.new_store = false;
    }
    const int32_t count =
        scan(n, bins, {s.threshold, s.slots}, s.positions.data(), s.heights.data());
    // found still belongs to the frame before and may come from a larger store: after 9 pairs were
    // found and "peaks" fell to 4, the cap passes 4, which keeps to the new store.
    store_peaks(count, std::min(s.found, s.slots), f, s.positions.data(), s.heights.data(),
                [&s](int32_t k, double v) { s.store[static_cast<size_t>(k)] = v; });
    s.found = count;
    // The values are copied into the adapter's own list, so the next frame may write to the store
    // before the clock sends.
    out.list(s.store.data(), list_length(s.autolength != 0, s.found, s.slots));
  }
  static void frame(State& s, const pd::Context& c, const double* re, const double* im, int32_t n,
                    const auto& out) {
    if (im)
      analyse(s, c, n, pd::PowerBins{re, im}, out);
    else
      analyse(s, c, n, pd::AmplitudeBins{re}, out);
  }
};

}  // namespace
}  // namespace kiv::bands::freqpeak

KIV_PD_SETUP(setup_kiv0x2efreqpeak_tilde) {
  kiv::pd::signal_setup<kiv::bands::freqpeak::Freqpeak>();
}
