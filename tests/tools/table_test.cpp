// The threaded table writer: rows reach the inner writer in order, whatever
// their number and width, and its errors come back to the analysis; with
// several formatting threads the CSV bytes are those of the plain writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tools/analysis/watchdog.h"
#include "tools/failure.h"
#include "tools/output/numbers.h"
#include "tools/output/output.h"
#include "tools/output/table.h"

namespace kiv::tool::output {
namespace {

// Records what it is given; throws on the row numbered fail_at.
class Recorder final : public TableWriter {
 public:
  // Kept apart from the Recorder because the threaded writer takes ownership of that one. A test
  // declares its Log first, so it outlives the writer and can still be read once the writer is
  // gone.
  struct Log {
    std::vector<std::string> columns;
    std::vector<std::vector<double>> values;
    std::vector<std::vector<std::uint8_t>> present;
    bool ended = false;
  };
  Recorder(Log& log, long fail_at) : log_(log), fail_at_(fail_at) {}
  void begin(const std::vector<std::string>& columns) override { log_.columns = columns; }
  void row(std::span<const double> values, std::span<const std::uint8_t> present) override {
    // The count of rows stored so far is the number of the row now arriving, from 0. With fail_at
    // 10, rows 0 to 9 are stored and the next call throws before storing anything; -1 matches no
    // count, so nothing fails.
    if (static_cast<long>(log_.values.size()) == fail_at_)
      throw Failure(kIoError, "the disk is full");
    log_.values.emplace_back(values.begin(), values.end());
    log_.present.emplace_back(present.begin(), present.end());
  }
  void end() override { log_.ended = true; }

 private:
  Log& log_;
  long fail_at_;
};

std::vector<std::string> columns(std::size_t width) {
  std::vector<std::string> c;
  for (std::size_t i = 0; i < width; ++i) c.push_back("c" + std::to_string(i));
  return c;
}

// Rows as their first cell, one a line; hooks slow or stop the threads.
class Hooked final : public TableWriter, public RowText {
 public:
  // Both are set before the Hooked goes to the threaded writer, so no thread reads a hook while it
  // is being assigned. An empty one is skipped.
  std::function<void()> on_format, on_write;
  std::string text;  // what was written, in order
  void begin(const std::vector<std::string>&) override {}
  // A single row takes the same path as a batch, so the text is the same whether rows come through
  // here or through format_rows() and write_text().
  void row(std::span<const double> values, std::span<const std::uint8_t> present) override {
    TextRoom room;
    write_text(format_rows(values.data(), present.data(), 1, values.size(), room));
  }
  void end() override {}
  RowText* row_text() override { return this; }
  // Touches only its arguments and locals, not the shared text, so formatting needs no lock here.
  // The view returned points into room and holds only as long as that buffer is neither reused nor
  // freed.
  std::string_view format_rows(const double* values, const std::uint8_t*, std::size_t rows,
                               std::size_t width, TextRoom& room) const override {
    if (on_format) on_format();
    std::string t;
    // Cells lie row after row, so row r starts at r * width. std::to_string gives a double six
    // decimals: 2.0 becomes "2.000000".
    for (std::size_t r = 0; r < rows; ++r) t += std::to_string(values[r * width]) + "\n";
    char* const at = room.at_least(t.size());
    std::copy(t.begin(), t.end(), at);
    return std::string_view(at, t.size());
  }
  void write_text(std::string_view t) override {
    if (on_write) on_write();
    text += t;
  }
};

// The cast to double matters: std::to_string of the int 3 would give "3", while Hooked writes
// "3.000000".
std::string numbered_lines(int count) {
  std::string t;
  for (int r = 0; r < count; ++r) t += std::to_string(static_cast<double>(r)) + "\n";
  return t;
}

void numbered_rows(TableWriter& writer, int count) {
  for (int r = 0; r < count; ++r) {
    // v and p last for one turn of the loop, so a writer that queues rows must copy the cells
    // before row() returns.
    const double v = r;
    const std::uint8_t p = 1;
    writer.row(std::span<const double>(&v, 1), std::span<const std::uint8_t>(&p, 1));
  }
}

// A formatting thread that stops is found out at the deadline, whether the
// analysis waits for a free batch or for the last ones at the end; a
// writer held up by its output is not (a pipe's reader may take its time).
// The deadline is three slices of 50 ms; each slow write outlasts it. A
// stopped thread is found out at least once: once released, it may still
// wait longer than a deadline for a processor on a loaded machine, and be
// found out again (the count starting again after the handler is
// WaitForAnswer's test).
TEST(ThreadedWriter, AStoppedThreadMeetsTheDeadlineAndASlowOutputDoesNot) {
  using namespace std::chrono_literals;
  struct Case {
    const char* name;
    int rows;
    bool stop_formatting;  // else each write is slow
  } cases[] = {
      {"waiting for a free batch", 64 * 10, true},
      {"waiting at the end", 5, true},
      {"writing slowly", 64 * 8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto inner = std::make_unique<Hooked>();
    Hooked& hooked = *inner;
    std::atomic<bool> release{false};
    int stalls = 0;
    if (c.stop_formatting) {
      hooked.on_format = [&release] {
        while (!release.load()) std::this_thread::sleep_for(1ms);
      };
    } else {
      hooked.on_write = [] { std::this_thread::sleep_for(200ms); };
    }
    auto writer = make_threaded_writer(std::move(inner), 1, analysis::Deadline{3, 50ms}, [&] {
      ++stalls;
      release = true;
    });
    writer->begin(columns(1));
    numbered_rows(*writer, c.rows);
    writer->end();
    if (c.stop_formatting)
      EXPECT_GE(stalls, 1);
    else
      EXPECT_EQ(stalls, 0);
    EXPECT_EQ(hooked.text, numbered_lines(c.rows));
  }
}

TEST(ThreadedWriter, KeepsEveryRowInOrder) {
  struct Case {
    std::size_t width, rows;
  } cases[] = {{1, 0}, {2, 1}, {3, 1000}, {150, 777}, {70000, 9}};  // the last: a row per batch
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " columns, " << c.rows << " rows");
    Recorder::Log log;
    auto writer = make_threaded_writer(std::make_unique<Recorder>(log, -1));
    writer->begin(columns(c.width));
    std::vector<double> values(c.width);
    std::vector<std::uint8_t> present(c.width);
    for (std::size_t r = 0; r < c.rows; ++r) {
      for (std::size_t k = 0; k < c.width; ++k) {
        // No two cells of a table share a value, so a swapped or shifted cell shows up. With 3
        // columns, row 2, column 1 holds 2 * 3 + 1 = 7.
        values[k] = static_cast<double>(r * c.width + k);
        // The pattern moves by one cell with each row: with 3 columns, row 0 is 0 1 1 and row 1 is
        // 1 1 0. A mask taken from a neighbouring row therefore differs.
        present[k] = (r + k) % 3 != 0;
      }
      // The same two buffers are refilled for the next row, so the writer has to keep its own
      // copy.
      writer->row(values, present);
    }
    writer->end();
    EXPECT_TRUE(log.ended);
    EXPECT_EQ(log.columns, columns(c.width));
    // Has to stop the test on a mismatch, since the loops below index log.values by row.
    ASSERT_EQ(log.values.size(), c.rows);
    for (std::size_t r = 0; r < c.rows; ++r)
      for (std::size_t k = 0; k < c.width; ++k) {
        // Checked for missing cells as well: the value travels unchanged beside its mask, and
        // leaving it out is up to the inner writer.
        ASSERT_EQ(log.values[r][k], static_cast<double>(r * c.width + k)) << r << " " << k;
        ASSERT_EQ(log.present[r][k], (r + k) % 3 != 0) << r << " " << k;
      }
  }
}

TEST(ThreadedWriter, AWriteErrorComesBackAndStopsTheRows) {
  struct Case {
    long fail_at, rows;
  } cases[] = {{0, 5}, {10, 20}, {500, 100000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fail_at);
    Recorder::Log log;
    auto writer = make_threaded_writer(std::make_unique<Recorder>(log, c.fail_at));
    writer->begin(columns(4));
    const std::vector<double> values(4, 1.0);
    const std::vector<std::uint8_t> present(4, 1);
    try {
      // The inner writer may fail on a row long after it was handed over, so the error can come
      // out of a later row() or only out of end(). Both stand inside the try.
      for (long r = 0; r < c.rows; ++r) writer->row(values, present);
      writer->end();
      ADD_FAILURE() << "no error";
    } catch (const Failure& e) {
      EXPECT_EQ(e.code(), kIoError);
      EXPECT_STREQ(e.what(), "the disk is full");
    }
    // The rows before the failing one must all have arrived. The failing one is not stored, so
    // fail_at 500 leaves rows 0 to 499.
    EXPECT_EQ(log.values.size(), static_cast<std::size_t>(c.fail_at));
    EXPECT_FALSE(log.ended);
  }
}

TEST(ThreadedWriter, WithoutEndTheQueuedRowsAreDropped) {
  Recorder::Log log;
  {
    // The inner block destroys the writer without end(), and the log is read only after that.
    auto writer = make_threaded_writer(std::make_unique<Recorder>(log, -1));
    writer->begin(columns(2));
    const std::vector<double> values(2, 1.0);
    const std::vector<std::uint8_t> present(2, 1);
    for (int r = 0; r < 10; ++r) writer->row(values, present);
  }
  // Ten rows of two columns fill no batch: none was handed over.
  EXPECT_FALSE(log.ended);
  EXPECT_TRUE(log.values.empty());
}

// Rows of varied numbers (every kind of double) with some cells missing.
struct Rows {
  // Cells lie row after row: row r, column k is at r * width + k in both vectors. With width 0 the
  // count is 0, which also avoids dividing by zero.
  std::size_t width;
  std::vector<double> values;
  std::vector<std::uint8_t> present;
  std::size_t count() const { return width ? values.size() / width : 0; }
};

Rows varied_rows(std::size_t width, std::size_t rows, unsigned seed) {
  static const double specials[] = {0.0,
                                    -0.0,
                                    1.0,
                                    100000.0,
                                    1e-7,
                                    std::numeric_limits<double>::quiet_NaN(),
                                    std::numeric_limits<double>::infinity(),
                                    -std::numeric_limits<double>::infinity(),
                                    std::numeric_limits<double>::denorm_min(),
                                    -std::numeric_limits<double>::max()};
  // The standard fixes the sequence of this generator, so a seed gives the same bits on every run
  // and a failure can be repeated.
  std::mt19937_64 random(seed);
  Rows r{width, {}, {}};
  for (std::size_t i = 0; i < width * rows; ++i) {
    const std::uint64_t u = random();
    double v = 0.0;
    // About one cell in four is a special value. The choices made from u start at different bits
    // of it (0, 8 and 16), so that they do not simply follow one another.
    if (u % 4 == 0) {
      v = specials[(u >> 8) % std::size(specials)];
    } else {
      // Any 64-bit pattern can come up, so extreme exponents, subnormals and NaNs occur besides
      // the listed specials. memcpy is the well-defined way to read the bits as a double.
      const std::uint64_t bits = random();
      std::memcpy(&v, &bits, sizeof v);
    }
    r.values.push_back(v);
    // About one cell in five is missing but keeps its value, so a writer that ignored the mask
    // would give different text.
    r.present.push_back((u >> 16) % 5 != 0);
  }
  return r;
}

// A folder of its own (tests of other builds may run at the same time),
// removed with what is in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = testing::TempDir() + "kiv-table-XXXXXX";
    // mkdtemp replaces the trailing X's in place, so it needs the writable buffer, and path_ can
    // be set only afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
    path_ = pattern;
  }
  ~ScratchFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// not as an error.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Passes the rows through writer, from begin() to end().
void write_rows(TableWriter& writer, const Rows& rows) {
  writer.begin(columns(rows.width));
  // Rows of width 0 count as none, so end() then follows begin() directly.
  for (std::size_t r = 0; r < rows.count(); ++r)
    writer.row(std::span<const double>(rows.values.data() + r * rows.width, rows.width),
               std::span<const std::uint8_t>(rows.present.data() + r * rows.width, rows.width));
  writer.end();
}

TEST(ThreadedWriter, FormattingThreadsWriteThePlainWritersBytes) {
  const ScratchFolder scratch;
  const auto& dir = scratch.path();
  struct Case {
    std::size_t width, rows;
  } cases[] = {{1, 0}, {3, 1}, {5, 1000}, {159, 3000}, {40000, 7}};
  for (const auto& c : cases) {
    const Rows rows = varied_rows(c.width, c.rows, static_cast<unsigned>(c.width + c.rows));
    auto plain_out = Output::to_file(dir / "plain.csv", true);
    auto plain = make_csv_writer(*plain_out);
    write_rows(*plain, rows);
    // The file is read only after the commit; until then it need not exist under its final name.
    plain_out->commit();
    const std::string expected = read_file(dir / "plain.csv");
    for (int formatters : {1, 2, 3, 8}) {
      SCOPED_TRACE(testing::Message() << c.width << " columns, " << c.rows << " rows, "
                                      << formatters << " formatting threads");
      auto out = Output::to_file(dir / "threaded.csv", true);
      // The CSV writer works on *out, so out is declared first and is destroyed after the writer
      // and its threads.
      auto writer = make_threaded_writer(make_csv_writer(*out), formatters);
      write_rows(*writer, rows);
      out->commit();
      // Compared as a bool so that a mismatch does not print both files in full.
      EXPECT_TRUE(read_file(dir / "threaded.csv") == expected);
    }
  }
}

TEST(JsonWriter, FormattingThreadsWriteTheSameBytes) {
  const ScratchFolder scratch;
  const auto& dir = scratch.path();
  struct Case {
    std::size_t width, rows;
  } cases[] = {{0, 3}, {1, 0}, {3, 1}, {4, 1024}, {7, 3000}};  // 3000: three chunks
  for (const auto& c : cases) {
    const Rows rows = varied_rows(c.width, c.rows, static_cast<unsigned>(c.width * 7 + c.rows));
    std::string expected;
    for (int formatters : {0, 1, 3, 8}) {
      SCOPED_TRACE(testing::Message() << c.width << " columns, " << c.rows << " rows, "
                                      << formatters << " formatting threads");
      auto out = Output::to_file(dir / "table.json", true);
      Metadata meta;
      meta.hop_size = 1;
      // Rows reach it through the threaded writer, as in the program.
      auto writer = make_threaded_writer(make_json_writer(*out, meta, formatters), formatters);
      write_rows(*writer, rows);
      out->commit();
      const std::string got = read_file(dir / "table.json");
      if (formatters == 0)
        expected = got;
      else
        EXPECT_TRUE(got == expected);
    }
    // What the rows are: a column holds its cells in order, null where
    // missing or not a number, the numbers as the CSV writes them, and
    // the infinities as numbers past the range of doubles.
    if (c.width && c.rows) {
      const std::string last = "\"c" + std::to_string(c.width - 1) + "\": [";
      const std::size_t at = expected.find(last);
      ASSERT_NE(at, std::string::npos);
      std::string cells;
      for (std::size_t r = 0; r < rows.count(); ++r) {
        const std::size_t i = r * c.width + c.width - 1;
        if (r) cells += ',';
        const double v = rows.values[i];
        if (!rows.present[i] || std::isnan(v))
          cells += "null";
        else if (std::isfinite(v))
          append_number(cells, v);
        else
          cells += v < 0 ? "-1e999" : "1e999";
      }
      EXPECT_EQ(expected.substr(at + last.size(), cells.size() + 1), cells + "]");
    }
  }
}

TEST(ThreadedWriter, AFullDiskComesBackFromTheFormattingThreads) {
  // Much more than the output's buffer: the error comes while rows are
  // still being handed over, or at the end.
  const Rows rows = varied_rows(16, 20000, 7);
  for (int formatters : {1, 3}) {
    SCOPED_TRACE(formatters);
    for (bool json : {false, true}) {
      SCOPED_TRACE(json ? "JSON" : "CSV");
      // On Linux every write to this device fails as if the disk were full.
      auto out = Output::to_file("/dev/full", true);
      Metadata meta;
      meta.hop_size = 1;
      auto writer = make_threaded_writer(
          json ? make_json_writer(*out, meta, formatters) : make_csv_writer(*out), formatters);
      try {
        write_rows(*writer, rows);
        // Inside the try as well, since text still held in the buffer may meet the full device
        // only here.
        out->commit();
        ADD_FAILURE() << "no error";
      } catch (const Failure& e) {
        EXPECT_EQ(e.code(), kIoError);
        // The message must name the output, so that the user can tell which one failed.
        EXPECT_NE(std::string(e.what()).find("/dev/full"), std::string::npos) << e.what();
      }
    }
  }
}

TEST(ThreadedWriter, FormattingThreadsEndWithoutEnd) {
  // Dropped with batches still queued: every thread ends, nothing is
  // written past the header.
  const ScratchFolder scratch;
  const auto& dir = scratch.path();
  const Rows rows = varied_rows(8, 5000, 3);
  {
    // Declared before the writer, so the writer and its threads go first, while the output still
    // exists.
    auto out = Output::to_file(dir / "dropped.csv", true);
    auto writer = make_threaded_writer(make_csv_writer(*out), 3);
    writer->begin(columns(rows.width));
    for (std::size_t r = 0; r < rows.count(); ++r)
      writer->row(std::span<const double>(rows.values.data() + r * rows.width, rows.width),
                  std::span<const std::uint8_t>(rows.present.data() + r * rows.width, rows.width));
  }
  // Without commit() no file appears under the requested name, not even one holding just the
  // header.
  EXPECT_FALSE(std::filesystem::exists(dir / "dropped.csv"));
}

}  // namespace
}  // namespace kiv::tool::output
