// Fundamental estimation by subharmonic voting: every partial votes with its
// amplitude for the grid-rounded pitches of its first seven subharmonics in
// a histogram of quarter-semitone slots; the slot with the largest summed
// vote inside the pitch bounds wins.
#pragma once

#include <math.h>
#include <stdint.h>

#include <bit>

namespace kiv::lists::fund {

// Kept on purpose: the histogram ends at pitch 126.75, so that a candidate
// at or above pitch 127 never votes, even with "freqmax" set higher
// (FundTest.VotesForTheSubharmonicsAndSendsTheWinner, 13000 Hz, pins it).
inline constexpr int kSlots = 508;    // MIDI pitches 0 to 126.75 in quarter semitones
inline constexpr int kMaxPairs = 63;  // frequency/amplitude pairs read from one list
inline constexpr int kDivisors = 7;   // subharmonics voted for per partial
// Kept on purpose: the factor as the object's description writes it, not
// 12 / ln 2 (17.312340490667562), so that an octave is 12.00000001
// semitones (FundPitch.AnOctaveIsAHairOverTwelveSemitones pins it).
inline constexpr double kPitchFactor = 17.31234050465299;  // semitones per natural-log unit
inline constexpr double kReferencePitch = 69.0;            // MIDI pitch of 440 Hz

// Truncation toward zero to a 32-bit integer as the processor does it:
// anything that does not fit (not-a-number, infinities, out-of-range values)
// gives the most negative 32-bit integer.
inline int32_t truncate_int32(double v) {
  if (v > -2147483649.0 && v < 2147483648.0) return static_cast<int32_t>(v);
  return INT32_MIN;
}

// MIDI pitch of a frequency: 69 + 17.31234050465299 × ln(f × refscale).
inline double pitch_of(double freq_hz, double refscale) {
  return kReferencePitch + kPitchFactor * log(freq_hz * refscale);
}

// Rounds a pitch to the grid: (m ÷ grid + 0.5) truncated, times grid.
inline double round_to_grid(double pitch, double grid) {
  return static_cast<double>(truncate_int32(pitch / grid + 0.5)) * grid;
}

// Grid-rounded pitch of a frequency.
inline double grid_pitch(double freq_hz, double refscale, double grid) {
  return round_to_grid(pitch_of(freq_hz, refscale), grid);
}

// The grid a value selects: only its fractional part counts, quantised to
// quarters; a whole number selects 1.0. A value with no fractional part to
// read (not finite) selects nothing: returns 0.0, and the grid stays.
inline double grid_from(double v) {
  if (!isfinite(v)) return 0.0;
  const int32_t k = static_cast<int32_t>(fmod(fabs(v), 1.0) * 4.0 + 0.5);  // 0 to 4
  return k == 0 ? 1.0 : k * 0.25;
}

// One frequency/amplitude pair of the incoming list; an entry that is not a
// number is flagged so.
struct Partial {
  double freq_hz = 0.0;
  bool freq_is_number = false;
  double amplitude = 0.0;
  bool amplitude_is_number = false;
};

struct Settings {
  double grid = 1.0;
  double refscale = 1.0 / 440.0;
  double pitch_min = 0.0;
  double pitch_max = 127.0;
};

struct Estimate {
  bool found = false;  // a slot inside the pitch bounds won
  double pitch = 0.0;
  double amplitude = 0.0;
};

// Candidate pitch of partial p for divisor d: a frequency that is not a
// number gives 0.0.
inline double candidate(const Partial& p, int d, const Settings& s) {
  if (!p.freq_is_number) return 0.0;
  return round_to_grid(kReferencePitch + kPitchFactor * log((p.freq_hz / d) * s.refscale), s.grid);
}

// The histogram between lists: every slot 0.
inline void clear(double* histogram) {
  for (int slot = 0; slot < kSlots; ++slot) histogram[slot] = 0.0;
}

// The quotient f ÷ d of a frequency by a divisor 1 to 7: by 1, 2 and 4 as
// the products f × 1, f × 0.5 and f × 0.25, which are the quotients to the
// last bit, the others divided.
inline double subharmonic(double freq_hz, int d) {
  switch (d) {
    case 1:
      return freq_hz;
    case 2:
      return freq_hz * 0.5;
    case 4:
      return freq_hz * 0.25;
    default:
      return freq_hz / d;
  }
}

// Votes the n partials (at most kMaxPairs are read) into histogram[kSlots]
// and picks the winner; ties go to the lowest pitch. The histogram holds 0
// in every slot on entry and is left so: only the slots voted for are read
// and cleared again.
inline Estimate estimate(const Partial* partials, int n, const Settings& s, double* histogram) {
  constexpr int kWords = (kSlots + 63) / 64;
  uint64_t voted[kWords] = {};  // one bit per slot
  if (n > kMaxPairs) n = kMaxPairs;
  // The logarithms of every candidate first, so that the calls follow one
  // another without waiting on the rounding and voting of the one before;
  // then the pitches, slots and votes in the order of the candidates.
  double logs[kMaxPairs * kDivisors];
  for (int i = 0; i < n; ++i)
#pragma GCC unroll 7
    for (int d = 1; d <= kDivisors; ++d)
      logs[i * kDivisors + d - 1] = log(subharmonic(partials[i].freq_hz, d) * s.refscale);
  // The quotient of a pitch by a grid that is a power of two from 2^-10 to
  // 2^10 (a normal number whose mantissa bits are all 0) is its product with
  // the grid's reciprocal to the last bit; other grids divide.
  const bool power_of_two = s.grid >= 0x1p-10 && s.grid <= 0x1p10 &&
                            (std::bit_cast<uint64_t>(s.grid) & ((uint64_t{1} << 52) - 1)) == 0;
  const double reciprocal = power_of_two ? 1.0 / s.grid : 0.0;
  for (int i = 0; i < n; ++i) {
    const Partial& p = partials[i];
    // Without an amplitude a partial votes for nothing.
    if (!p.amplitude_is_number) continue;
    for (int d = 1; d <= kDivisors; ++d) {
      // The candidate pitch, as candidate() gives it.
      double q = 0.0;
      if (p.freq_is_number) {
        const double pitch = kReferencePitch + kPitchFactor * logs[i * kDivisors + d - 1];
        const double steps = reciprocal != 0.0 ? pitch * reciprocal : pitch / s.grid;
        q = static_cast<double>(truncate_int32(steps + 0.5)) * s.grid;
      }
      if (!(s.pitch_min <= q && q <= s.pitch_max)) continue;
      const int32_t slot = truncate_int32(q * 4.0 + 0.5);
      if (slot < 0 || slot >= kSlots) continue;
      histogram[slot] += p.amplitude;
      voted[slot / 64] |= uint64_t{1} << (slot % 64);
    }
  }
  // The winner as a scan of all slots upward finds it (best −1, a slot
  // replaces it only when strictly greater). Of the slots not voted for,
  // all 0, only the lowest can take the lead: after it the best is at
  // least 0. So the scan visits the slots voted for and that one.
  int lowest_unvoted = kSlots;
  for (int w = 0; w < kWords; ++w)
    if (~voted[w] != 0) {
      lowest_unvoted = w * 64 + std::countr_zero(~voted[w]);
      break;
    }
  double best = -1.0;
  int index = -1;
  for (int w = 0; w < kWords; ++w) {
    uint64_t visit = voted[w];
    if (lowest_unvoted < kSlots && lowest_unvoted / 64 == w)
      visit |= uint64_t{1} << (lowest_unvoted % 64);
    for (; visit != 0; visit &= visit - 1) {
      const int slot = w * 64 + std::countr_zero(visit);
      if (histogram[slot] > best) {
        best = histogram[slot];
        index = slot;
      }
    }
  }
  Estimate e;
  const double pitch = index * 0.25;
  if (s.pitch_min <= pitch && pitch <= s.pitch_max && index != -1) {
    e.found = true;
    e.pitch = pitch;
    e.amplitude = histogram[index];
  }
  for (int w = 0; w < kWords; ++w)
    for (uint64_t left = voted[w]; left != 0; left &= left - 1)
      histogram[w * 64 + std::countr_zero(left)] = 0.0;
  return e;
}

}  // namespace kiv::lists::fund
