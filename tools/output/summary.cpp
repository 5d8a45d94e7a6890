/*
 * Condenses a table into a few aligned text lines while its rows stream past. row() updates the
 * extremes and counts from every frame but keeps values for the median only from every stride_-th
 * one, a step the constructor fixes from the expected length. text() then merges the numbered
 * columns of one base, pools their kept values and lays out the lines; it changes no state.
 */
#include "tools/output/summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "tools/output/numbers.h"

namespace kiv::tool::output {

namespace {

// The values the medians may keep, all columns together (64 MiB).
constexpr std::int64_t kKeptValues = std::int64_t{8} << 20;

// "mel_12" as ("mel", 12); a name without a number as (name, none).
std::pair<std::string, std::optional<long>> numbered(const std::string& name) {
  // For "mel_12" cut is 3, the underscore. A name of digits alone, or one ending in no digit, has
  // no number; the length limit leaves at most eight digits, which std::stol can always hold.
  const std::size_t cut = name.find_last_not_of("0123456789");
  if (cut == std::string::npos || cut + 1 == name.size() || name[cut] != '_' ||
      name.size() - cut > 9)
    return {name, std::nullopt};
  return {name.substr(0, cut), std::stol(name.substr(cut + 1))};
}

// Takes a copy because nth_element reorders it.
double median(std::vector<double> v) {
  if (v.empty()) return std::nan("");
  const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  if (v.size() % 2) return *mid;
  const double above = *mid;
  // With an even count mid holds the upper middle value and nothing before it is larger, so the
  // lower middle is the maximum of the front part: 4, 1, 3, 2 gives (2 + 3) / 2 = 2.5.
  return 0.5 * (*std::max_element(v.begin(), mid) + above);
}

std::string short_number(double v) {
  if (std::isnan(v)) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.5g", v);
  return text;
}

std::string padded(std::string s, std::size_t width, bool right = false) {
  // Widths count characters, not bytes ("Hz²").
  std::size_t chars = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the four bytes of "Hz²"
  // count as 3.
  for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
  if (chars >= width) return s;
  const std::string pad(width - chars, ' ');
  return right ? pad + s : s + pad;
}

}  // namespace

TableSummary::TableSummary(std::size_t width, std::int64_t expected_frames) : columns_(width) {
  const std::int64_t per_column = std::max<std::int64_t>(
      1024, kKeptValues / std::max<std::int64_t>(1, static_cast<std::int64_t>(width)));
  // Rounded up: 24 columns may keep 349525 values each, so 1000000 expected frames give a stride
  // of 3. With 0 expected the stride is 1 and every frame is kept.
  stride_ = std::max<std::int64_t>(1, (expected_frames + per_column - 1) / per_column);
}

void TableSummary::row(std::span<const double> values, std::span<const std::uint8_t> present) {
  // Decided by the row's number, before any cell is looked at, so all columns are sampled at the
  // same frames.
  const bool keep = rows_ % stride_ == 0;
  for (std::size_t c = 0; c < columns_.size() && c < values.size(); ++c) {
    if (!present[c]) continue;
    Column& col = columns_[c];
    const double v = values[c];
    ++col.count;
    if (std::isnan(v)) {
      ++col.not_numbers;
      continue;
    }
    // The first real number replaces the initial 0.0, which would otherwise pass for an extreme.
    if (col.count - col.not_numbers == 1) {
      col.min = col.max = v;
    } else {
      col.min = std::min(col.min, v);
      col.max = std::max(col.max, v);
    }
    if (keep) col.kept.push_back(v);
  }
  ++rows_;
}

std::string TableSummary::text(const std::vector<std::string>& names, const Metadata& m) const {
  std::string s = m.file + ": " + std::to_string(rows_) + " frames";
  if (m.sample_rate > 0 && m.hop_size > 0 && rows_ > 0) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, " (%.2f s)",
                  static_cast<double>(rows_) * m.hop_size / m.sample_rate);
    s += seconds;
  }
  s += " at " + number_text(m.sample_rate) + " Hz, " +
       (m.channel ? "channel " + std::to_string(*m.channel) : std::string("channels mixed")) + "\n";
  s += "FFT " + std::to_string(m.fft_size) + ", hop " + std::to_string(m.hop_size) + " (overlap " +
       std::to_string(m.fft_size / std::max(1, m.hop_size)) + "), " + m.window + " window, " +
       "peaks' FFT " + std::to_string(m.pitch_fft_size) + ", input " + m.input + "\n\n";

  const std::size_t name_width = 21, unit_width = 16, number_width = 11;
  s += padded("column", name_width) + padded("unit", unit_width) +
       padded("min", number_width, true) + padded("median", number_width, true) +
       padded("max", number_width, true) + padded("frames", 8, true) + "\n";
  // Each number right-aligned after at least one space.
  const auto cell = [&](double v) { return " " + padded(short_number(v), number_width - 1, true); };
  const auto unit_of = [&](std::size_t c) {
    return c < m.columns.size() ? m.columns[c].unit : std::string();
  };
  const std::size_t width = std::min(names.size(), columns_.size());
  // Marks columns already printed as part of an earlier group, which may lie apart in the table.
  std::vector<bool> done(width, false);
  for (std::size_t c = 0; c < width; ++c) {
    if (done[c]) continue;
    // The numbered columns of one base are one line: "mel_1 … 24".
    const auto [base, number] = numbered(names[c]);
    std::vector<std::size_t> group{c};
    if (number)
      for (std::size_t k = c + 1; k < width; ++k)
        if (!done[k] && numbered(names[k]).second && numbered(names[k]).first == base)
          group.push_back(k);
    std::string label = names[c];
    if (group.size() > 1) label += " … " + names[group.back()].substr(base.size() + 1);
    double lo = 0.0, hi = 0.0;
    std::int64_t values = 0, count = 0, not_numbers = 0;
    std::vector<double> kept;
    for (std::size_t k : group) {
      done[k] = true;
      const Column& col = columns_[k];
      // The largest count, not the sum: 24 bands over 100 frames show 100 frames. The
      // not-a-numbers are summed over the group.
      count = std::max(count, col.count);
      not_numbers += col.not_numbers;
      // Such a column still has its initial 0.0 as min and max, which must not reach the group's.
      if (col.count == col.not_numbers) continue;
      lo = values ? std::min(lo, col.min) : col.min;
      hi = values ? std::max(hi, col.max) : col.max;
      values += col.count - col.not_numbers;
      kept.insert(kept.end(), col.kept.begin(), col.kept.end());
    }
    const double nan = std::nan("");
    // The unit is that of the group's first column. The median can be "-" beside a real min and
    // max, when no number fell on a kept frame.
    s += padded(label, name_width - 1) + " " + padded(unit_of(c), unit_width - 1) + " " +
         cell(values ? lo : nan) + cell(median(std::move(kept))) + cell(values ? hi : nan) +
         padded(std::to_string(count), 8, true);
    if (not_numbers) s += "  (" + std::to_string(not_numbers) + " not a number)";
    s += "\n";
  }
  s += "\n";
  s += stride_ > 1 ? "Medians of every " + std::to_string(stride_) + "th frame. " : std::string();
  s += "Numbered columns are taken together; frames: those with a value.\n";
  s += "A summary for the terminal; the whole table (" + std::to_string(names.size()) +
       " columns, " + std::to_string(rows_) +
       " rows) goes\nto -o table.csv (or .json), to a pipe (| less), or here with -o -.\n";
  return s;
}

}  // namespace kiv::tool::output
