// The energy of a container's frames, Σ x² over the samples each frame
// covers, taken from the input as it comes: the level the peak threshold of
// the default chain follows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace kiv::tool::analysis {

class FrameEnergy {
 public:
  // Frame i covers the size samples from input position offset + i·hop on;
  // positions before the input's start and past its end hold zeros.
  FrameEnergy(std::int64_t offset, std::int32_t hop, std::int32_t size)
      : offset_(offset), hop_(hop), size_(size) {}

  // The next samples of the input, in order.
  void add(std::span<const double> samples) {
    const std::size_t n = samples.size(), kept = squares_.size();
    squares_.resize(kept + n);
    double* squares = squares_.data() + kept;
    for (std::size_t k = 0; k < n; ++k) squares[k] = samples[k] * samples[k];
    std::size_t k = 0;
    const auto one = [&] {
      block_ += squares[k++];
      if (++length_ % kBlock == 0) {
        sums_.push_back(block_);
        block_ = 0.0;
      }
    };
    // The block being filled, then whole blocks four at a time (each its
    // own sum from 0, its squares in order), then the start of the next.
    while (k < n && length_ % kBlock != 0) one();
    constexpr std::size_t kWhole = static_cast<std::size_t>(kBlock);
    for (; n - k >= 4 * kWhole; k += 4 * kWhole, length_ += 4 * kBlock) {
      double sum[4] = {0.0, 0.0, 0.0, 0.0};
      for (std::size_t j = 0; j < kWhole; ++j)
        for (std::size_t b = 0; b < 4; ++b) sum[b] += squares[k + b * kWhole + j];
      sums_.insert(sums_.end(), sum, sum + 4);
    }
    while (k < n) one();
  }
  // Σ x² over frame i. Frames are asked for in rising order, each once the
  // input has reached its end or has ended (what did not come is zeros). The squares are summed in
  // input order: those before the first whole block of 64 positions one by one, then each whole
  // block's own sum (its squares in order), then those after the last whole block one by one; so a
  // frame's energy depends only on its samples, not on how the input came in blocks.
  double frame(std::int64_t i) {
    const std::int64_t start = offset_ + i * hop_;
    const std::int64_t first = std::max<std::int64_t>(start, base_);
    const std::int64_t last = std::min<std::int64_t>(start + size_, length_);
    double sum = 0.0;
    if (first < last) {
      const std::int64_t head_end = std::min(last, (first + kBlock - 1) / kBlock * kBlock);
      const std::int64_t tail_start = std::max(head_end, last / kBlock * kBlock);
      for (std::int64_t p = first; p < head_end; ++p) sum += square(p);
      for (std::int64_t b = head_end / kBlock; b < tail_start / kBlock; ++b)
        sum += sums_[static_cast<std::size_t>(b - base_ / kBlock)];
      for (std::int64_t p = tail_start; p < last; ++p) sum += square(p);
    }
    drop_before(offset_ + (i + 1) * hop_);
    return sum;
  }

 private:
  static constexpr std::int64_t kBlock = 64;

  double square(std::int64_t position) const {
    return squares_[static_cast<std::size_t>(position - base_)];
  }
  // Lets go of the whole blocks before a position, once they make up half
  // of what is kept.
  void drop_before(std::int64_t position) {
    const std::int64_t blocks = std::min(position, length_) / kBlock - base_ / kBlock;
    if (blocks <= 0 || blocks * kBlock * 2 < static_cast<std::int64_t>(squares_.size())) return;
    squares_.erase(squares_.begin(), squares_.begin() + blocks * kBlock);
    sums_.erase(sums_.begin(), sums_.begin() + blocks);
    base_ += blocks * kBlock;
  }

  std::int64_t offset_;
  std::int32_t hop_, size_;
  std::vector<double> squares_;  // from position base_ on
  std::vector<double> sums_;     // of the whole blocks from base_ on
  double block_ = 0.0;           // the squares of the block being filled
  std::int64_t base_ = 0;        // a multiple of the block size
  std::int64_t length_ = 0;      // positions received
};

}  // namespace kiv::tool::analysis
