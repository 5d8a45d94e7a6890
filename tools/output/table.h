// The analysis table, written row by row as the frames come: CSV (a header
// row, then one row per frame) or JSON (metadata and one array per column).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/analysis/watchdog.h"
#include "tools/output/output.h"

namespace kiv::tool::output {

struct Metadata {
  std::string file;
  double sample_rate = 0.0;
  std::int32_t fft_size = 0;
  std::int32_t pitch_fft_size = 0;  // the peaks' container
  std::int32_t hop_size = 0;
  std::string window;
  std::optional<int> channel;  // the channel picked (from 1); none: the mix
  std::string input;           // "reim" or "amp"
  std::vector<std::string> objects;
  // The default chain's pitch settings, tied to each peak frame's level;
  // absent when the objects were given.
  struct PitchChain {
    double peak_threshold_below_level_db, pitch_peaks_below_level_db;
    int virtfund_partials;
    double virtfund_below_strongest_db;
  };
  std::optional<PitchChain> pitch_chain;
  // What kiv analyze warned of the objects at these settings (a column
  // that does not mean what its name says); absent from the JSON when none.
  std::vector<std::string> warnings;
  std::string version;
  std::int64_t frames = 0;  // frames analysed (the JSON table counts its own rows)
  // Each column's unit (empty: a pure number) and description.
  struct Column {
    std::string name, unit, description;
  };
  std::vector<Column> columns;
};

// How the frame times are stamped.
inline constexpr const char* kTimeConvention =
    "centre of the frame's window: (frame * hop_size + fft_size / 2) / sample_rate, in seconds";

// The metadata object of the JSON table, indented by two.
std::string metadata_json(const Metadata& metadata);

// Room for text: grown when too small, never shrunk, and not filled in
// advance (only the pages written to are used).
class TextRoom {
 public:
  char* at_least(std::size_t size) {
    if (size_ < size) {
      data_.reset(new char[size]);
      size_ = size;
    }
    return data_.get();
  }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
};

// Rows as text that stands on its own (a CSV row): they can be formatted
// on any thread, several batches at once, and the texts written in order.
class RowText {
 public:
  virtual ~RowText() = default;
  // The text of rows rows of width cells each, made in room. Touches
  // nothing but room: safe to call from several threads at once.
  virtual std::string_view format_rows(const double* values, const std::uint8_t* present,
                                       std::size_t rows, std::size_t width,
                                       TextRoom& room) const = 0;
  // Writes formatted rows; one thread at a time, in the order of the rows.
  virtual void write_text(std::string_view text) = 0;
};

class TableWriter {
 public:
  virtual ~TableWriter() = default;
  virtual void begin(const std::vector<std::string>& columns) = 0;
  // One cell per column; a cell whose present flag is 0 is empty.
  virtual void row(std::span<const double> values, std::span<const std::uint8_t> present) = 0;
  virtual void end() = 0;
  // The writer's rows as text apart from writing them, when they are so
  // (row() is then format_rows() and write_text() of one row).
  virtual RowText* row_text() { return nullptr; }
};

std::unique_ptr<TableWriter> make_csv_writer(Output& out);
// The JSON table needs every row before it can write the first column: rows
// wait in a temporary file, not in memory. At the end, the columns are
// formatted on `formatters` threads besides the calling one (none: on the
// calling thread alone) and written in order.
std::unique_ptr<TableWriter> make_json_writer(Output& out, Metadata metadata, int formatters = 0);
// Formats and writes the rows of the inner writer on threads of their own:
// the rows wait, in order, in a bounded ring of batches (a MiB or so,
// whatever the length of the table). When the inner writer has row_text(),
// `formatters` threads (at least one) format batches at once and the texts
// are written in order; otherwise one thread passes the rows on. An error
// of the inner writer comes back from a later row() or from end(). The
// analysis thread waits for the threads at most the deadline, the time
// they spend writing aside; then on_stall is called (by default
// thread_stalled()).
std::unique_ptr<TableWriter> make_threaded_writer(
    std::unique_ptr<TableWriter> inner, int formatters = 1,
    analysis::Deadline deadline = analysis::thread_deadline(), analysis::OnStall on_stall = {});
}  // namespace kiv::tool::output
