// What kiv analyze prints for a person when its table would go to a
// terminal: the sound, the settings, and per column (numbered columns one
// line per group) its unit and the minimum, median and maximum of the
// frames that have a value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/output/table.h"

namespace kiv::tool::output {

class TableSummary {
 public:
  // Rows of `width` cells; expected_frames: what the sound's header
  // promises (0: not known), so that the medians can be taken from a
  // bounded share of the frames.
  TableSummary(std::size_t width, std::int64_t expected_frames);

  void row(std::span<const double> values, std::span<const std::uint8_t> present);

  // The text: the metadata's sound and settings, one line per column or
  // group of numbered columns, and how to get the whole table.
  std::string text(const std::vector<std::string>& names, const Metadata& metadata) const;

 private:
  struct Column {
    double min = 0.0, max = 0.0;
    std::int64_t count = 0;        // frames with a value, not-a-number included
    std::int64_t not_numbers = 0;  // of them, not-a-number
    std::vector<double> kept;      // the values the median is taken from
  };
  std::vector<Column> columns_;
  std::int64_t rows_ = 0;
  std::int64_t stride_ = 1;  // the median takes every stride-th frame
};

}  // namespace kiv::tool::output
