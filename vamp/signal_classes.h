// The collection's signal classes for Vamp: a glue struct per class that
// names its declaration's attributes (as parameters), its state and its
// kernel calls, as the Pd glue does. SignalPlugin<G> (adapter.h) makes the
// plug-in of each. The frames come as real and imaginary parts, as kiv
// analyze gives them by default.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "bands/bark/bark_declaration.h"
#include "bands/bark/bark_kernel.h"
#include "bands/flatness/flatness_declaration.h"
#include "bands/flatness/flatness_kernel.h"
#include "bands/freqpeak/freqpeak_declaration.h"
#include "bands/freqpeak/freqpeak_kernel.h"
#include "bands/mel/mel_declaration.h"
#include "bands/mel/mel_kernel.h"
#include "spectral/ampstats/ampstats_declaration.h"
#include "spectral/ampstats/ampstats_kernel.h"
#include "spectral/centroid/centroid_declaration.h"
#include "spectral/centroid/centroid_kernel.h"
#include "spectral/decrease/decrease_declaration.h"
#include "spectral/decrease/decrease_kernel.h"
#include "spectral/energy/energy_declaration.h"
#include "spectral/energy/energy_kernel.h"
#include "spectral/flux/flux_declaration.h"
#include "spectral/flux/flux_kernel.h"
#include "spectral/kurtosis/kurtosis_declaration.h"
#include "spectral/kurtosis/kurtosis_kernel.h"
#include "spectral/moments/moments_declaration.h"
#include "spectral/moments/moments_kernel.h"
#include "spectral/rolloff/rolloff_declaration.h"
#include "spectral/rolloff/rolloff_kernel.h"
#include "spectral/skewness/skewness_declaration.h"
#include "spectral/skewness/skewness_kernel.h"
#include "spectral/slope/slope_declaration.h"
#include "spectral/slope/slope_kernel.h"
#include "spectral/spread/spread_declaration.h"
#include "spectral/spread/spread_kernel.h"
#include "vamp/adapter.h"

namespace kiv::vamp::classes {

// The frame-value classes give one value per outlet and frame.
struct FrameValues {
  // The classes that send a list declare their own list_values, which hides this one; 0 stands for
  // no list.
  template <class S>
  static int list_values(const S&, const Context&) {
    return 0;
  }
};

// Sends a whole spectrum per frame, through out.bins, where the others here send single values or
// a list.
struct Energy : FrameValues {
  static constexpr std::string_view kClassName = spectral::energy::kClassName;
  struct State {
    std::vector<double> power;
  };
  static constexpr std::array<Param<State>, 0> kParameters{};
  static void prepare(State& s, const Context& c) {
    // Room for fft_size values, so a frame of n bins needs n to be at most that. Frames then write
    // in place without allocating.
    s.power.assign(static_cast<size_t>(c.fft_size), 0.0);
  }
  static void frame(State& s, const Context&, const double* re, const double* im, int32_t n,
                    const Out& out) {
    spectral::energy::power_spectrum(re, im, s.power.data(), n);
    out.bins(0, s.power.data(), n);
  }
};

// Needs nothing from earlier frames: the four values come from one pass over the bins and go to
// outlets 0 to 3 as minimum, mean, maximum and sum.
struct Ampstats : FrameValues {
  static constexpr std::string_view kClassName = spectral::ampstats::kClassName;
  struct State {};
  static constexpr std::array<Param<State>, 0> kParameters{};
  static void prepare(State&, const Context&) {}
  static void frame(State&, const Context&, const double* re, const double* im, int32_t n,
                    const Out& out) {
    // An empty frame has no minimum or mean, so it sends nothing.
    if (n <= 0) return;
    const auto s = spectral::ampstats::magnitude_stats(re, im, n);
    out.value(0, s.minimum);
    out.value(1, s.mean);
    out.value(2, s.maximum);
    out.value(3, s.sum);
  }
};

// Compares a frame with an earlier one kept in a ring. "frame" and frame_counter go into advance,
// which gives the step that compare_power works with.
struct Flux : FrameValues {
  static constexpr std::string_view kClassName = spectral::flux::kClassName;
  struct State {
    int64_t frame;
    int64_t mode;
    int32_t frame_counter;
    // One flat block of memory; at an fft_size of 1024 it holds kSlots × 1024 values.
    std::vector<double> history;  // kSlots frames of fft_size values
  };
  static constexpr std::array kParameters{
      param<State>(spectral::flux::kFrameAttribute, store<&State::frame>),
      param<State>(spectral::flux::kModeAttribute, store<&State::mode>)};
  // A fresh ring that starts silent.
  static void prepare(State& s, const Context& c) {
    s.history.assign(static_cast<size_t>(spectral::flux::kSlots) * static_cast<size_t>(c.fft_size),
                     0.0);
  }
  static void frame(State& s, const Context&, const double* re, const double* im, int32_t n,
                    const Out& out) {
    using namespace spectral::flux;
    // The attribute is stored with 64 bits and the kernel takes 32, so the value is brought into
    // range instead of being cut.
    const int32_t mode = saturate<int32_t>(static_cast<double>(s.mode));
    const RingStep step = advance(s.frame_counter, static_cast<int32_t>(s.frame));
    // Stored for the next call, since the ring moves on one step per frame; without it each frame
    // would use the same step.
    s.frame_counter = step.next_counter;
    out.value(0, compare_power(re, im, s.history.data(), n, step, mode));
  }
};

// kiv.centroid~, kiv.spread~, kiv.skewness~ and kiv.kurtosis~.
template <const char* ClassName, spectral::moments::Order O,
          double (*FrameValue)(const spectral::moments::Moments& m, int32_t n, double sr)>
struct Moment : FrameValues {
  // The four classes differ in the template arguments alone: O tells power_moments which moments
  // to work out, and FrameValue turns them into the class's one number.
  static constexpr std::string_view kClassName = ClassName;
  struct State {
    double threshold;
    // Working memory for power_moments, sized by prepare; nothing in it is meant to last beyond
    // the frame.
    std::vector<double> scratch;
  };
  static constexpr std::array kParameters{
      param<State>(spectral::moments::kThresholdAttribute, store<&State::threshold>, 0.0f, 1e6f)};
  static void prepare(State& s, const Context& c) {
    s.scratch.assign(static_cast<size_t>(c.fft_size), 0.0);
  }
  static void frame(State& s, const Context& c, const double* re, const double* im, int32_t n,
                    const Out& out) {
    // The threshold is read from the state on each frame, so a changed one counts from the next
    // frame without a new prepare.
    const auto m = spectral::moments::power_moments<O>(re, im, n, s.threshold, s.scratch.data());
    out.value(0, FrameValue(m, n, c.sr));
  }
};
using Centroid = Moment<spectral::centroid::kClassName, spectral::centroid::kOrder,
                        spectral::centroid::frame_value>;
using Spread =
    Moment<spectral::spread::kClassName, spectral::spread::kOrder, spectral::spread::frame_value>;
using Skewness = Moment<spectral::skewness::kClassName, spectral::skewness::kOrder,
                        spectral::skewness::frame_value>;
using Kurtosis = Moment<spectral::kurtosis::kClassName, spectral::kurtosis::kOrder,
                        spectral::kurtosis::frame_value>;

// Fits a line to the spectrum in two steps: the scratch buffer is filled with the powers or their
// logarithms, then fit reads it.
struct Slope : FrameValues {
  static constexpr std::string_view kClassName = spectral::slope::kClassName;
  struct State {
    int64_t mode;
    std::vector<double> scratch;
  };
  static constexpr std::array kParameters{
      param<State>(spectral::slope::kModeAttribute, store<&State::mode>)};
  static void prepare(State& s, const Context& c) {
    s.scratch.assign(static_cast<size_t>(c.fft_size), 0.0);
  }
  // "Log" fits the base-10 logarithms of the powers.
  static void frame(State& s, const Context& c, const double* re, const double* im, int32_t n,
                    const Out& out) {
    using namespace spectral::slope;
    double* y = s.scratch.data();
    // Mode 0 takes the powers, and any other value the logarithms. Both branches fill the first n
    // places of y, which are the ones fit reads.
    s.mode == 0 ? power_values(re, im, y, n) : log_power_values(re, im, y, n);
    out.value(0, fit(y, n, {.sample_rate_hz = c.sr}));
  }
};

// The kernel gets the bins, a buffer of its own to work in and the parameters, among them the
// overlap of the frames from the context.
struct Rolloff : FrameValues {
  static constexpr std::string_view kClassName = spectral::rolloff::kClassName;
  struct State {
    double rolloff;
    // Sized to fft_size in prepare; rolloff_power gets it with n, so n must not exceed that.
    std::vector<double> frame_copy;
  };
  static constexpr std::array kParameters{
      param<State>(spectral::rolloff::kRolloffAttribute, store<&State::rolloff>)};
  static void prepare(State& s, const Context& c) {
    s.frame_copy.assign(static_cast<size_t>(c.fft_size), 0.0);
  }
  static void frame(State& s, const Context& c, const double* re, const double* im, int32_t n,
                    const Out& out) {
    using namespace spectral::rolloff;
    // Built for each frame, so a new "rolloff" takes effect at once.
    const Params params{
        .sample_rate_hz = c.sr, .rolloff_fraction = s.rolloff, .overlap = c.overlap};
    out.value(0, rolloff_power(re, im, s.frame_copy.data(), n, params));
  }
};

struct Decrease : FrameValues {
  static constexpr std::string_view kClassName = spectral::decrease::kClassName;
  struct State {
    // Held as the result of binmin_after and not as the raw setting, so the kernel gets a bin that
    // was checked against the frame size.
    int32_t binmin;
    std::vector<double> scratch;
  };
  static void set_binmin(State& s, const Context& c, double v) {
    // The limit depends on fft_size, which is why this attribute has a setter of its own and not
    // the plain store.
    s.binmin = spectral::decrease::binmin_after(saturate<int64_t>(v), c.fft_size);
  }
  static constexpr std::array kParameters{
      param<State>(spectral::decrease::kBinminAttribute, set_binmin, 0.0f, 1024.0f)};
  static void prepare(State& s, const Context& c) {
    s.scratch.assign(static_cast<size_t>(c.fft_size), 0.0);
    // Checked again because the frame size may have changed since the value was set; a bin that
    // suited a longer frame need not suit this one.
    s.binmin = spectral::decrease::binmin_after(s.binmin, c.fft_size);
  }
  static void frame(State& s, const Context&, const double* re, const double* im, int32_t n,
                    const Out& out) {
    out.value(0, spectral::decrease::decrease_power(re, im, s.scratch.data(), n, s.binmin));
  }
};

// Finds the peaks of a frame and keeps them as pairs in a store that lasts between frames. prepare
// fixes the size of the store, analyse fills it and frame sends it; the pitch plug-in calls
// prepare and analyse directly.
struct Freqpeak {
  static constexpr std::string_view kClassName = bands::freqpeak::kClassName;
  struct State {
    double threshold;
    int8_t autolength;
    int32_t peaks;
    // Separate from peaks, which a parameter may change at any time: the store keeps the size it
    // was given until the next prepare, and the frames go by slots so as to stay inside it.
    int32_t slots = 0;  // the pairs of the store
    int32_t found = 0;  // the pairs the last frame found
    std::vector<double> positions, heights, store;
  };
  static void set_peaks(State& s, const Context&, double v) {
    // Changes the wish and not the store; the new number counts from the next prepare.
    s.peaks = bands::freqpeak::clamp_peaks(saturate<int64_t>(v));
  }
  static constexpr std::array kParameters{
      param<State>(bands::freqpeak::kThresholdAttribute, store<&State::threshold>, 0.0f, 1e6f),
      param<State>(bands::freqpeak::kAutolengthAttribute, store<&State::autolength>),
      param<State>(bands::freqpeak::kPeaksAttribute, set_peaks, 4.0f, 256.0f)};
  // A list of 2 × peaks values, fewer with "autolength": a count that
  // varies.
  static int list_values(const State& s, const Context&) { return s.autolength ? -1 : 2 * s.peaks; }
  static void prepare(State& s, const Context& c) {
    s.positions.assign(static_cast<size_t>(c.fft_size), 0.0);
    s.heights.assign(static_cast<size_t>(c.fft_size), 0.0);
    s.slots = s.peaks;
    // Two values per pair, so 16 peaks take 32 places.
    s.store.assign(static_cast<size_t>(2 * s.slots), 0.0);
    // The new store is empty, so no pairs of an earlier frame are left to account for.
    s.found = 0;
  }
  // The list of kiv.freqpeak~ for a frame, into s.store; its length.
  static int32_t analyse(State& s, const Context& c, const double* re, const double* im,
                         int32_t n) {
    using namespace bands::freqpeak;
    // Computed from the sample rate and this frame's number of bins, for store_peaks to apply to
    // the positions and heights.
    const Factors f = factors(c.sr, n);
    const int32_t count =
        scan(n, PowerBins{re, im}, {s.threshold, s.slots}, s.positions.data(), s.heights.data());
    // Here s.found is still the count of the previous frame, so it must be read before it is
    // replaced below. The count is kept as scan gave it, hence the cap at the slots.
    store_peaks(count, std::min(s.found, s.slots), f, s.positions.data(), s.heights.data(),
                [&s](int32_t k, double v) { s.store[static_cast<size_t>(k)] = v; });
    s.found = count;
    // The result counts values, not pairs. With "autolength" off and on the length is chosen from
    // the same two counts.
    return list_length(s.autolength != 0, s.found, s.slots);
  }
  static void frame(State& s, const Context& c, const double* re, const double* im, int32_t n,
                    const Out& out) {
    // The two arguments may be evaluated in either order. That does no harm, as analyse writes
    // into the store without resizing it and the pointer stays good.
    out.list(s.store.data(), analyse(s, c, re, im, n));
  }
};

// Applies a table of filters to the powers of a frame. The table is built in prepare for one
// number of bands, while the parameter may ask for another before the next prepare; the list
// follows the parameter.
struct Mel {
  static constexpr std::string_view kClassName = bands::mel::kClassName;
  struct State {
    int32_t bands;
    // The number of bands the table was built for; apply must be given this one and not bands.
    int32_t table_bands;
    double max_mel;
    std::vector<double> edge_freqs, band_values, band_norms, list;
    std::vector<int32_t> edge_bins;
    // Bare pointers into the vectors, so the view is made anew for each call: an assign may move
    // their memory.
    bands::mel::FilterTable table() {
      return {edge_freqs.data(), edge_bins.data(), band_values.data(), band_norms.data()};
    }
  };
  static void set_bands(State& s, const Context&, double v) {
    s.bands = bands::mel::clamp_bands(saturate<int64_t>(v));
  }
  static constexpr std::array kParameters{
      param<State>(bands::mel::kBandsAttribute, set_bands, 4.0f, 256.0f)};
  static int list_values(const State& s, const Context&) { return s.bands; }
  static void prepare(State& s, const Context& c) {
    using namespace bands::mel;
    // The tables have the fixed size kTableSize whatever the number of bands, so a rebuild with
    // more bands needs no other size.
    s.edge_freqs.assign(kTableSize, 0.0);
    s.edge_bins.assign(kTableSize, 0);
    s.band_values.assign(kTableSize, 0.0);
    s.band_norms.assign(kTableSize, 0.0);
    clear(s.table(), kTableSize);
    // The top of the scale is half the sample rate: 22050 Hz at 44100. build needs it, so it comes
    // first.
    s.max_mel = mel(c.sr * 0.5);
    // Fixes the number that frame works with, together with the table built for it.
    s.table_bands = s.bands;
    build(s.table(), s.table_bands, c.sr, c.fft_size, s.max_mel);
  }
  static void frame(State& s, const Context&, const double* re, const double* im, int32_t n,
                    const Out& out) {
    bands::mel::apply(s.table(), s.table_bands, n, PowerBins{re, im}, s.band_values.data());
    // Zeros first, since the copy may be shorter than the list. With a table of 24 bands and 40
    // asked for, the last 16 values are 0; with 10 asked for, the first 10 of the 24 are sent.
    s.list.assign(static_cast<size_t>(s.bands), 0.0);
    std::copy_n(s.band_values.begin(), std::min(s.bands, s.table_bands), s.list.begin());
    out.list(s.list.data(), s.bands);
  }
};

// The band of each bin is worked out once in prepare, so a frame has only to add its magnitudes to
// the right sums.
struct Bark {
  static constexpr std::string_view kClassName = bands::bark::kClassName;
  struct State {
    std::vector<int32_t> bin_bands;  // the band of each bin
    double sums[bands::bark::kBands];
  };
  static constexpr std::array<Param<State>, 0> kParameters{};
  static int list_values(const State&, const Context&) { return bands::bark::kBands; }
  static void prepare(State& s, const Context& c) {
    s.bin_bands.assign(static_cast<size_t>(c.fft_size), 0);
    // Fills the entries for c.bins bins; those beyond keep the 0 of the assign. The frame reads by
    // bin, so its n should match this count.
    bands::bark::bin_bands(c.sr, c.bins, s.bin_bands.data());
  }
  static void frame(State& s, const Context&, const double* re, const double* im, int32_t n,
                    const Out& out) {
    bands::bark::sum_bands(s.bin_bands.data(), n, MagnitudeBins{re, im}, s.sums);
    out.list(s.sums, bands::bark::kBands);
  }
};

// Stands outside Flatness because the setter templates need the complete type before Flatness can
// list them in kParameters.
struct FlatnessState {
  double freq[bands::flatness::kMaxFrequencies];
  // The number of edges, one more than the number of bands: 5 edges bound 4 bands.
  int32_t freq_count;
  int32_t edge_bins[bands::flatness::kMaxFrequencies];
  double bands[bands::flatness::kMaxFrequencies];
  // The frame length that edge_bins was computed for; frame compares with it to know when the bins
  // are out of date.
  int32_t last_frame_length;
};

// Edge I of "freq"; the edges set are those of its starting value.
template <size_t I>
void set_flatness_edge(FlatnessState& s, const Context&, double v) {
  // Stores the frequency and leaves edge_bins alone; rebuild_edges turns it into a bin, at the
  // next prepare or when the frame length changes.
  s.freq[I] = v;
  s.freq_count = static_cast<int32_t>(std::size(bands::flatness::kDefaultFrequencies));
}
template <size_t I>
constexpr Param<FlatnessState> flatness_edge(const char* id) {
  return {&bands::flatness::kFreqAttribute, set_flatness_edge<I>, 0.0f, 96000.0f, id, I};
}

// The band edges of "freq" as parameters, one per edge of its starting
// value: the five edges of four bands.
struct Flatness {
  static constexpr std::string_view kClassName = bands::flatness::kClassName;
  using State = FlatnessState;
  static constexpr std::array kParameters{flatness_edge<0>("freq1"), flatness_edge<1>("freq2"),
                                          flatness_edge<2>("freq3"), flatness_edge<3>("freq4"),
                                          flatness_edge<4>("freq5")};
  static int list_values(const State& s, const Context&) { return s.freq_count - 1; }
  static int32_t boundaries(const State& s) {
    // At least two edges, so that there is one band, and no more than the arrays hold: a count of
    // 0 gives 2, and 5 stays 5.
    return std::clamp(s.freq_count, 2, bands::flatness::kMaxFrequencies);
  }
  static void rebuild_edges(State& s, const Context& c) {
    // An edge's bin depends on the frequency, the sample rate, the FFT size and the frame length,
    // so a change of one of them calls for this loop again.
    for (int32_t i = 0; i < boundaries(s); ++i)
      s.edge_bins[i] = bands::flatness::edge_bin(s.freq[i], c.sr, c.fft_size, s.last_frame_length);
  }
  // Uses the frame length last seen; if the next frame has another, frame computes the edges once
  // more.
  static void prepare(State& s, const Context& c) { rebuild_edges(s, c); }
  static void frame(State& s, const Context& c, const double* re, const double* im, int32_t n,
                    const Out& out) {
    if (n != s.last_frame_length) {
      // Must be set before the rebuild, which reads the length from the state.
      s.last_frame_length = n;
      rebuild_edges(s, c);
    }
    const int32_t count = boundaries(s);
    // The kernel hands each band's value to the callback, which puts it in its place in s.bands;
    // the list then has one value fewer than there are edges.
    bands::flatness::band_flatnesses(s.edge_bins, count, n, MagnitudeBins{re, im},
                                     [&s](int32_t i, double v) { s.bands[i] = v; });
    out.list(s.bands, count - 1);
  }
};

}  // namespace kiv::vamp::classes
