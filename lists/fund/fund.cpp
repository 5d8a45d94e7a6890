// kiv.fund: a pitch estimate, as a MIDI note number and its summed amplitude,
// from a list of frequency/amplitude pairs.
#include "frame/message_object.h"
#include "lists/fund/fund_declaration.h"
#include "lists/fund/fund_kernel.h"
#include "lists/fund/fund_record.h"

namespace kiv::lists::fund {
namespace {

// The search gets the stored pitch bounds, not freqmin and freqmax; the initialisers follow the
// field order of Settings.
Settings settings_of(const t_fund* x) {
  return Settings{x->grid, x->refscale, x->pitchmin, x->pitchmax};
}

// 2.3 selects 0.25: 0.3 × 4 + 0.5 truncates to 1 quarter. pitchmin and pitchmax keep the rounding
// of the previous grid until their frequency is set again.
t_max_err fund_grid_set(t_fund* x, void*, t_clong argc, t_atom* argv) {
  if (argc < 1 || !argv) return MAX_ERR_NONE;
  const double grid = grid_from(atom_getfloat(argv));
  // A stored 0 would become the divisor when pitches are rounded.
  if (grid != 0.0) x->grid = grid;
  return MAX_ERR_NONE;
}

t_max_err fund_freqmin_set(t_fund* x, void*, t_clong argc, t_atom* argv) {
  if (argc < 1 || !argv) return MAX_ERR_NONE;
  x->freqmin = freqmin_after(atom_getfloat(argv), x->freqmax);
  // Derived from the bound just stored, so it follows the clipped value: 20 Hz is pitch 15.49,
  // which grid 1 rounds to 15.
  x->pitchmin = grid_pitch(x->freqmin, x->refscale, x->grid);
  return MAX_ERR_NONE;
}

t_max_err fund_freqmax_set(t_fund* x, void*, t_clong argc, t_atom* argv) {
  if (argc < 1 || !argv) return MAX_ERR_NONE;
  x->freqmax = freqmax_after(atom_getfloat(argv), x->freqmin);
  // 22050 Hz gives 137 on grid 1, above the last histogram slot, so there the histogram's end is
  // the effective limit.
  x->pitchmax = grid_pitch(x->freqmax, x->refscale, x->grid);
  return MAX_ERR_NONE;
}

void fund_list(t_fund* x, t_symbol*, t_clong argc, t_atom* argv) {
  if (argc < 0 || !argv) argc = 0;
  Partial partials[kMaxPairs];
  // An odd last entry is dropped, so 7 atoms make 3 pairs. The count is capped before it is
  // narrowed to int.
  int n = argc / 2 < kMaxPairs ? static_cast<int>(argc / 2) : kMaxPairs;
  for (int i = 0; i < n; ++i) {
    const t_atom& f = argv[2 * i];
    const t_atom& a = argv[2 * i + 1];
    // The flag matters beyond the 0.0 stored with it: such a partial still votes its amplitude, at
    // pitch 0, while one without a numeric amplitude casts no vote.
    partials[i].freq_is_number = frame::is_number(f);
    partials[i].freq_hz = partials[i].freq_is_number ? atom_getfloat(&f) : 0.0;
    partials[i].amplitude_is_number = frame::is_number(a);
    partials[i].amplitude = partials[i].amplitude_is_number ? atom_getfloat(&a) : 0.0;
  }
  // estimate needs the histogram all 0 and leaves it so, which lets one buffer serve every list.
  const Estimate e = estimate(partials, n, settings_of(x), x->histogram);
  t_atom out[2];
  // An empty list also counts as found while pitchmin is 0: slot 0 wins with amplitude 0, and
  // lastpitch becomes 0. With a higher pitchmin it takes the other branch.
  if (e.found) {
    x->lastpitch = e.pitch;
    atom_setfloat(&out[0], e.pitch);
    atom_setfloat(&out[1], e.amplitude);
  } else {
    // Repeats the last pitch found; the amplitude 0 marks that nothing won this time.
    atom_setfloat(&out[0], x->lastpitch);
    atom_setfloat(&out[1], 0.0);
  }
  outlet_list(x->outlet, frame::plugin.common->s_list, 2, out);
}

constexpr auto kGrid =
    frame::attribute<t_fund>(kGridAttribute, KIV_FIELD(t_fund, grid)).set_by(fund_grid_set);
constexpr auto kFreqmin = frame::attribute<t_fund>(kFreqminAttribute, KIV_FIELD(t_fund, freqmin))
                              .set_by(fund_freqmin_set);
constexpr auto kFreqmax = frame::attribute<t_fund>(kFreqmaxAttribute, KIV_FIELD(t_fund, freqmax))
                              .set_by(fund_freqmax_set);

struct Fund : frame::MessageObject<Fund, t_fund> {
  static constexpr const char* kClassName = fund::kClassName;
  static constexpr std::array kOutlets{&t_fund::outlet};
  static constexpr const char* kInletText = "(list) Frequency Amplitudes Pairs";
  static constexpr std::array kOutletTexts{"(list) MIDI Rounded Frequency, Linear Amplitude"};
  using Attributes = frame::Attributes<kGrid, kFreqmin, kFreqmax>;

  // Kept on purpose: pitchmin and pitchmax start at 0 and 127, whatever
  // the frequency bounds, until "freqmin" and "freqmax" are set
  // (FundTest.PitchBoundsFollowTheGridInForceWhenTheFrequencyIsSet pins it).
  static bool init(t_fund* x) {
    x->refscale = 1.0 / 440.0;
    x->pitchmax = 127.0;
    x->histogram = reinterpret_cast<double*>(sysmem_newptr(kSlots * sizeof(double)));
    if (!x->histogram) {
      // No way to vote without the histogram: no object.
      object_free(x);
      return false;
    }
    // The new memory has no defined contents, and estimate adds votes to what the slots already
    // hold.
    clear(x->histogram);
    return true;
  }
  static void release(t_fund* x) {
    // The pointer is null when the allocation in init failed.
    if (x->histogram) sysmem_freeptr(x->histogram);
  }
  static constexpr auto list = fund_list;
};

}  // namespace
}  // namespace kiv::lists::fund

KIV_EXPORT int main() { return kiv::frame::message_main<kiv::lists::fund::Fund>(); }
