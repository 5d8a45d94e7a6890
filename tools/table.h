// The analysis table, written row by row as the frames come: CSV (a header
// row, then one row per frame) or JSON (metadata and one array per column).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "output.h"

namespace kiv::tool {

struct Metadata {
  std::string file;
  double sample_rate = 0.0;
  std::int32_t fft_size = 0;
  std::int32_t pitch_fft_size = 0;  // the peaks' container
  std::int32_t hop_size = 0;
  std::string window;
  std::optional<int> channel;  // the channel picked (from 1); none: the mix
  std::string input;    // "reim" or "amp"
  std::vector<std::string> objects;
  std::string version;
  std::int64_t frames = 0;  // frames analysed (the JSON table counts its own rows)
};

// How the frame times are stamped.
inline constexpr const char* kTimeConvention =
    "centre of the frame's window: (frame * hop_size + fft_size / 2) / sample_rate, in seconds";

// The metadata object of the JSON table, indented by two.
std::string metadata_json(const Metadata& metadata);

class TableWriter {
 public:
  virtual ~TableWriter() = default;
  virtual void begin(const std::vector<std::string>& columns) = 0;
  // One cell per column; a cell whose present flag is 0 is empty.
  virtual void row(std::span<const double> values, std::span<const std::uint8_t> present) = 0;
  virtual void end() = 0;
};

std::unique_ptr<TableWriter> make_csv_writer(Output& out);
// The JSON table needs every row before it can write the first column: rows
// wait in a temporary file, not in memory.
std::unique_ptr<TableWriter> make_json_writer(Output& out, Metadata metadata);
// Formats and writes the rows of the inner writer on a thread of its own:
// the rows wait, in order, in a bounded queue (about a MiB). An error of the
// inner writer comes back from a later row() or from end().
std::unique_ptr<TableWriter> make_threaded_writer(std::unique_ptr<TableWriter> inner);

}  // namespace kiv::tool
