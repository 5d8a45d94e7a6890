// Onsets picked from a flux curve, for the picture's flux lane: a value is
// an onset where it is a peak (higher than every value up to `peak_reach`
// before it, at least as high as every value up to `peak_reach` after it,
// with a lower value on each side within that reach, so that neither a
// plateau's end nor a ramp's end counts), where it stands more than
// `threshold` × (the series' 99th − its 1st percentile, so that a lone
// outlier such as the cut at a sound's end sets no scale) above the
// median of the finite values up to `median_reach` on either side, and more
// than `scatter` × the median of those values' distances from that median
// (so that a noisy stretch's ups and downs are no onsets). Taken in
// order, an onset fewer than `min_gap` places after the one before replaces
// it if higher and is dropped otherwise. Values that are not finite are
// gaps: never onsets, left out of the comparisons and the medians.
#pragma once

#include <cstddef>
#include <vector>

namespace kiv::tool::output {

struct OnsetRule {
  std::size_t peak_reach = 1;
  std::size_t median_reach = 4;
  double threshold = 0.1;
  double scatter = 0.0;
  std::size_t min_gap = 1;
};

// The positions of the onsets, in increasing order.
std::vector<std::size_t> pick_onsets(const std::vector<double>& flux, const OnsetRule& rule);

}  // namespace kiv::tool::output
