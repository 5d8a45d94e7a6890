// The default chain's pitch rules, apart from any host: the threshold of
// kiv.freqpeak~ that follows each frame's level, the frames that count as
// tonal, and which peaks kiv.fund and kiv.virtfund are given. kiv analyze
// and the Vamp plug-in "kiv: pitch" both apply them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "frames.h"

namespace kiv::tool::analysis {

// The default chain's pitch settings, all tied to the level of a frame of
// the peaks' container: the amplitude of a sinusoid of the same energy over
// its N samples, √(2·Σx_j²/N). Scaling the input scales the level, so no
// pitch answer follows the recording's level.
// - kiv.freqpeak~'s threshold: the peak of a sinusoid kPeakBelowLevelDb below
//   the level, so that a partial is listed when it holds more than that
//   share of the frame's energy (the harmonics of a note, not its noise);
// - kiv.fund and kiv.virtfund get nothing from a frame none of whose peaks
//   reaches a sinusoid kTonalBelowLevelDb below the level (noise, or the tail
//   of a sound);
// - kiv.virtfund gets the kVirtfundPartials strongest peaks, those of them
//   at most kVirtfundBelowStrongestDb below the strongest and reaching
//   kTonalBelowLevelDb below the level.
inline constexpr double kPeakBelowLevelDb = 48.0;
inline constexpr double kTonalBelowLevelDb = 20.0;
inline constexpr std::size_t kVirtfundPartials = 3;
inline constexpr double kVirtfundBelowStrongestDb = 15.0;

// Peak heights against a frame's level: a sinusoid of amplitude a gives a
// spectral peak of magnitude a·N·gain/2 (gain: the window's mean), or its
// square, the power, with real/imaginary input; kiv.freqpeak~ compares
// those and lists √height ÷ (N/2) as the amplitude.
class PeakLevel {
 public:
  // Peaks of frames of size N under the window; power: real/imaginary input.
  PeakLevel(std::int32_t size, host::Window window, bool power) : size_(size), power_(power) {
    const auto w = host::make_window(window, size);
    const double gain = std::accumulate(w.begin(), w.end(), 0.0) / size_;
    unit_height_ = size_ * gain / 2.0;
  }
  // The peak height of a sinusoid db below the level of a frame of that
  // energy (Σ x_j² over its N samples).
  double height(double frame_energy, double db) const {
    const double level = std::sqrt(2.0 * frame_energy / size_);
    const double magnitude = level * std::pow(10.0, -db / 20.0) * unit_height_;
    return power_ ? magnitude * magnitude : magnitude;
  }
  // The same as a list amplitude.
  double list_amplitude(double frame_energy, double db) const {
    return std::sqrt(height(frame_energy, db)) / (size_ / 2.0);
  }
  // The share of a frame of that energy held by a sinusoid whose list
  // amplitude is amp: 1 for the sinusoid of the frame's whole energy; 0 for
  // a frame without energy.
  double energy_share(double frame_energy, double amp) const {
    return share_of_whole(list_amplitude(frame_energy, 0.0), amp);
  }
  // The same from the list amplitude of the frame's whole energy,
  // list_amplitude(frame_energy, 0), for the peaks of one frame.
  double share_of_whole(double whole, double amp) const {
    // The list amplitude grows as the sinusoid's amplitude with powers, as
    // its square root with magnitudes.
    if (!(whole > 0.0)) return 0.0;
    const double r = amp / whole;
    return power_ ? r * r : (r * r) * (r * r);
  }

 private:
  double size_;         // N, the peaks' FFT size
  double unit_height_;  // the peak magnitude of a sinusoid of amplitude 1
  bool power_;          // real/imaginary input: heights are powers
};

// A peak of a kiv.freqpeak~ list: its frequency and amplitude.
struct ListPeak {
  double freq, amp;
};

// The peaks a kiv.freqpeak~ list holds: pairs with an amplitude above 0.
// Slots it did not fill (and peaks whose height came out negative) carry
// amplitude 0 and are left out.
template <class List>
void found_peaks(const List& list, std::vector<ListPeak>& peaks) {
  peaks.clear();
  for (std::size_t i = 0; i + 1 < list.size(); i += 2)
    if (list[i + 1] > 0.0) peaks.push_back(ListPeak{list[i], list[i + 1]});
}

// Whether a frame's peaks hold one that reaches the tonal floor.
inline bool tonal(const std::vector<ListPeak>& peaks, double tonal_floor) {
  return std::any_of(peaks.begin(), peaks.end(),
                     [&](const ListPeak& p) { return p.amp >= tonal_floor; });
}

// The peaks kiv.virtfund takes, in place: weak spurious peaks drag a common
// fundamental down, so only the strongest partials take part, in rising
// frequency, and of those only the ones near the strongest and above the
// floor (the tonal floor from the default kiv.freqpeak~, else 0).
// Sorted by a key as std::stable_sort sorts: equal keys keep their order.
// A short list (a frame's few peaks) by insertion, which needs no buffer;
// one with a key that is not a number (no order at all) as before.
template <class Key, class Before>
void sort_stably(std::vector<ListPeak>& peaks, Key key, Before before) {
  constexpr std::size_t kByInsertion = 32;
  if (peaks.size() > kByInsertion ||
      std::any_of(peaks.begin(), peaks.end(),
                  [&](const ListPeak& p) { return std::isnan(key(p)); }))
    return std::stable_sort(peaks.begin(), peaks.end(), before);
  for (std::size_t i = 1; i < peaks.size(); ++i) {
    const ListPeak p = peaks[i];
    std::size_t j = i;
    for (; j > 0 && before(p, peaks[j - 1]); --j) peaks[j] = peaks[j - 1];
    peaks[j] = p;
  }
}

inline void strongest_peaks(std::vector<ListPeak>& peaks, double floor_above) {
  sort_stably(
      peaks, [](const ListPeak& p) { return p.amp; },
      [](const ListPeak& a, const ListPeak& b) { return a.amp > b.amp; });
  if (peaks.size() > kVirtfundPartials) peaks.resize(kVirtfundPartials);
  if (!peaks.empty()) {
    const double floor = std::max(
        floor_above, peaks.front().amp * std::pow(10.0, -kVirtfundBelowStrongestDb / 20.0));
    while (!peaks.empty() && peaks.back().amp < floor) peaks.pop_back();
  }
  sort_stably(
      peaks, [](const ListPeak& p) { return p.freq; },
      [](const ListPeak& a, const ListPeak& b) { return a.freq < b.freq; });
}

}  // namespace kiv::tool::analysis
