// kiv.fund in Pd: a pitch estimate, as a MIDI note number and its summed
// amplitude, from a list of frequency/amplitude pairs.
#include "lists/fund/fund_declaration.h"
#include "lists/fund/fund_kernel.h"
#include "pd/pd_class.h"

namespace kiv::lists::fund {
namespace {

// Gathers a list into frequency/amplitude pairs, has the kernel estimate a pitch from them with a
// histogram as work space, and answers with two numbers. Each pitch bound is worked out when its
// frequency bound is set, with the grid in force at that moment. The last pitch found is kept
// between lists.
struct Fund {
  static constexpr const char* kClassName = fund::kClassName;
  static constexpr bool kBoxArguments = true;
  static constexpr int kOutlets = 1;
  struct State {
    double grid, freqmin, freqmax;
    double refscale, pitchmin, pitchmax, lastpitch;
    std::vector<double> histogram;
  };
  static void set_grid(State& s, const pd::Context&, std::span<const double> v) {
    // A result of 0 from grid_from means no usable grid, and the current one stays.
    const double grid = grid_from(v[0]);
    if (grid != 0.0) s.grid = grid;
  }
  static void set_freqmin(State& s, const pd::Context&, std::span<const double> v) {
    s.freqmin = freqmin_after(v[0], s.freqmax);
    s.pitchmin = grid_pitch(s.freqmin, s.refscale, s.grid);
  }
  static void set_freqmax(State& s, const pd::Context&, std::span<const double> v) {
    s.freqmax = freqmax_after(v[0], s.freqmin);
    s.pitchmax = grid_pitch(s.freqmax, s.refscale, s.grid);
  }
  // Starting values go through the plain stores because they are written before init, when
  // refscale is still 0 and the setters could not derive a pitch from it.
  static constexpr std::array kAttributes{
      pd::bind<State>(kGridAttribute, set_grid, pd::store<&State::grid>),
      pd::bind<State>(kFreqminAttribute, set_freqmin, pd::store<&State::freqmin>),
      pd::bind<State>(kFreqmaxAttribute, set_freqmax, pd::store<&State::freqmax>)};

  // The pitch bounds start at 0 and 127, whatever the frequency bounds,
  // until "freqmin" and "freqmax" are set, as in the Max object.
  static void init(State& s) {
    s.refscale = 1.0 / 440.0;
    s.pitchmax = 127.0;
    s.histogram.assign(kSlots, 0.0);
  }

  static void list(State& s, int argc, const t_atom* argv, const pd::MessageOut& out) {
    if (argc < 0 || !argv) argc = 0;
    Partial partials[kMaxPairs];
    // An odd last atom is dropped, so 5 atoms make 2 pairs, and the cap keeps the loop within the
    // fixed array.
    const int n = std::min(argc / 2, kMaxPairs);
    for (int i = 0; i < n; ++i) {
      const t_atom& f = argv[2 * i];
      const t_atom& a = argv[2 * i + 1];
      // A non-number is flagged and read as 0 rather than skipped, so the pairs after it stay
      // aligned.
      partials[i].freq_is_number = pd::is_number(f);
      partials[i].freq_hz = partials[i].freq_is_number ? atom_getfloat(&f) : 0.0;
      partials[i].amplitude_is_number = pd::is_number(a);
      partials[i].amplitude = partials[i].amplitude_is_number ? atom_getfloat(&a) : 0.0;
    }
    const Estimate e =
        estimate(partials, n, {s.grid, s.refscale, s.pitchmin, s.pitchmax}, s.histogram.data());
    // Without an estimate the last pitch goes out again with amplitude 0; before any was found
    // that pitch is 0.
    if (e.found) s.lastpitch = e.pitch;
    const double answer[2] = {e.found ? e.pitch : s.lastpitch, e.found ? e.amplitude : 0.0};
    out.list(0, answer, 2);
  }
};

}  // namespace
}  // namespace kiv::lists::fund

KIV_PD_SETUP(setup_kiv0x2efund) { kiv::pd::message_setup<kiv::lists::fund::Fund>(); }
