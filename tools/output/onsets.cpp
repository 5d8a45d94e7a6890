/*
 * Picks onset positions from a flux curve in one pass over its values. A sorted copy of the finite
 * values first gives the height margin for the whole series; each value then has to pass the peak
 * test, the median test and, if enabled, the scatter test before the gap rule compares it with the
 * last onset kept.
 */
#include "tools/output/onsets.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kiv::tool::output {

namespace {

// The median of the finite values of x[from, to); NaN when there is none.
double median_of(const std::vector<double>& x, std::size_t from, std::size_t to,
                 std::vector<double>& scratch) {
  scratch.clear();
  for (std::size_t j = from; j < to; ++j)
    if (std::isfinite(x[j])) scratch.push_back(x[j]);
  if (scratch.empty()) return std::nan("");
  const std::size_t mid = scratch.size() / 2;
  std::nth_element(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(mid),
                   scratch.end());
  double m = scratch[mid];
  // With an even count, nth_element has left the other middle value as the largest before mid: 4,
  // 1, 3, 2 gives (3 + 2) / 2 = 2.5.
  if (scratch.size() % 2 == 0)
    m = (m +
         *std::max_element(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(mid))) /
        2.0;
  return m;
}

}  // namespace

std::vector<std::size_t> pick_onsets(const std::vector<double>& flux, const OnsetRule& rule) {
  const std::size_t n = flux.size();
  std::vector<double> sorted;
  for (double v : flux)
    if (std::isfinite(v)) sorted.push_back(v);
  std::vector<std::size_t> onsets;
  if (sorted.empty()) return onsets;
  std::sort(sorted.begin(), sorted.end());
  // The index is rounded down: 10 values give places 0 and 8, so even a short series leaves out
  // its highest value.
  const auto at = [&](double q) {
    return sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))];
  };
  const double lo = at(0.01), hi = at(0.99);
  if (!(hi > lo)) return onsets;  // (nearly) all equal
  const double margin = rule.threshold * (hi - lo);
  std::vector<double> scratch, distances;
  for (std::size_t i = 0; i < n; ++i) {
    const double v = flux[i];
    if (!std::isfinite(v)) continue;
    const std::size_t from = i >= rule.peak_reach ? i - rule.peak_reach : 0;
    const std::size_t to = std::min(n, i + rule.peak_reach + 1);
    bool peak = true, lower_before = false, lower_after = false;
    for (std::size_t j = from; j < to && peak; ++j) {
      if (j == i || !std::isfinite(flux[j])) continue;
      if (j < i) {
        peak = v > flux[j];
        lower_before = true;
      } else {
        peak = v >= flux[j];
        lower_after = lower_after || v > flux[j];
      }
    }
    if (!peak || !lower_before || !lower_after) continue;
    const std::size_t m_from = i >= rule.median_reach ? i - rule.median_reach : 0;
    const std::size_t m_to = std::min(n, i + rule.median_reach + 1);
    const double median = median_of(flux, m_from, m_to, scratch);
    if (!(v > median + margin)) continue;
    // In a busy stretch (noise), the values' own scatter: the median of
    // their distances from the median.
    if (rule.scatter > 0.0) {
      // scratch still holds the window's finite values from median_of. The second call needs a
      // buffer of its own, as median_of clears the one it is given.
      for (double& d : scratch) d = std::abs(d - median);
      const double scatter = median_of(scratch, 0, scratch.size(), distances);
      if (!(v > median + rule.scatter * scatter)) continue;
    }
    // Replacing moves the place the next gap is measured from: with min_gap 3, a higher 12
    // replaces 10, and 14 is then compared with 12.
    if (!onsets.empty() && i - onsets.back() < rule.min_gap) {
      if (v > flux[onsets.back()]) onsets.back() = i;
      continue;
    }
    onsets.push_back(i);
  }
  return onsets;
}

}  // namespace kiv::tool::output
