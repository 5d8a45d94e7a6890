#include "spectral/rolloff/rolloff_kernel.h"

#include <math.h>

#include "declaration/vector_clones.h"

namespace kiv::spectral::rolloff {
namespace {

// The frame is taken a block of bins at a time: the values into the frame
// copy (an elementwise pass, vector code), then the running total over
// them in bin order, keeping for each block the total before it and the
// highest total inside it. The search for the rolloff bin then re-adds only
// the first block whose highest total is above the limit, from the total
// before it: the same sums in the same order as one running sum from bin 0
// (so the same bin), without a second pass over the frame. A total that is
// not a number is never highest, as it is never above the limit.
constexpr int32_t kMinBlock = 64;
constexpr int32_t kMaxBlocks = 256;

// Left uninitialised but for the size and count: each block's figures are
// written before they are read.
struct Blocks {
  int32_t size;
  int32_t count;
  double before[kMaxBlocks];
  double highest[kMaxBlocks];
};

inline int32_t block_size(int32_t n) {
  const int32_t spread = (n + kMaxBlocks - 1) / kMaxBlocks;
  return spread > kMinBlock ? spread : kMinBlock;
}

template <class Value>
double total_by_blocks(Value value, double* __restrict frame_copy, int32_t n, Blocks& blocks) {
  double total = 0.0;
  for (int32_t start = 0; start < n; start += blocks.size) {
    const int32_t count = n - start < blocks.size ? n - start : blocks.size;
    double* __restrict copy = frame_copy + start;
    for (int32_t j = 0; j < count; ++j) copy[j] = value(start + j);
    blocks.before[blocks.count] = total;
    double highest = -HUGE_VAL;
    for (int32_t j = 0; j < count; ++j) {
      total += copy[j];
      if (total > highest) highest = total;
    }
    blocks.highest[blocks.count++] = highest;
  }
  return total;
}

// The first bin at which the running sum is strictly above the limit, or -1.
int32_t rolloff_bin(const double* values, int32_t n, const Blocks& blocks, double total,
                    double fraction) {
  const double limit = total * fraction;
  for (int32_t b = 0; b < blocks.count; ++b) {
    if (!(blocks.highest[b] > limit)) continue;
    double running = blocks.before[b];
    const int32_t start = b * blocks.size;
    const int32_t end = n - start < blocks.size ? n : start + blocks.size;
    for (int32_t k = start; k < end; ++k) {
      running += values[k];
      if (running > limit) return k;
    }
  }
  return -1;
}

// The frequency reported moves in steps of overlap bins.
double frequency(int32_t bin, int32_t overlap, double bin_step_hz) {
  if (bin < 0 || overlap == 0) return 0.0;
  return static_cast<double>(bin / overlap) * bin_step_hz;
}

}  // namespace

KIV_VECTOR_CLONES double rolloff_amplitude(const double* amplitude, double* frame_copy, int32_t n,
                                           Params params) {
  Blocks blocks;
  blocks.size = block_size(n);
  blocks.count = 0;
  const double total =
      total_by_blocks([amplitude](int32_t k) { return amplitude[k]; }, frame_copy, n, blocks);
  const int32_t bin = rolloff_bin(frame_copy, n, blocks, total, params.rolloff_fraction);
  if (bin < 0) return 0.0;
  return frequency(bin, params.overlap, params.sample_rate_hz / static_cast<double>(n));
}

KIV_VECTOR_CLONES double rolloff_power(const double* re, const double* im, double* frame_copy,
                                       int32_t n, Params params) {
  Blocks blocks;
  blocks.size = block_size(n);
  blocks.count = 0;
  const double total = total_by_blocks(
      [re, im](int32_t k) { return re[k] * re[k] + im[k] * im[k]; }, frame_copy, n, blocks);
  const int32_t bin = rolloff_bin(frame_copy, n, blocks, total, params.rolloff_fraction);
  if (bin < 0) return 0.0;
  return frequency(bin, params.overlap, (params.sample_rate_hz / static_cast<double>(n)) * 2.0);
}

}  // namespace kiv::spectral::rolloff
