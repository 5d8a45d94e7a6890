// The threaded table writer: rows reach the inner writer in order, whatever
// their number and width, and its errors come back to the analysis.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "failure.h"
#include "table.h"

namespace kiv::tool {
namespace {

// Records what it is given; throws on the row numbered fail_at.
class Recorder final : public TableWriter {
 public:
  struct Log {
    std::vector<std::string> columns;
    std::vector<std::vector<double>> values;
    std::vector<std::vector<std::uint8_t>> present;
    bool ended = false;
  };
  Recorder(Log& log, long fail_at) : log_(log), fail_at_(fail_at) {}
  void begin(const std::vector<std::string>& columns) override { log_.columns = columns; }
  void row(std::span<const double> values, std::span<const std::uint8_t> present) override {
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
        values[k] = static_cast<double>(r * c.width + k);
        present[k] = (r + k) % 3 != 0;
      }
      writer->row(values, present);
    }
    writer->end();
    EXPECT_TRUE(log.ended);
    EXPECT_EQ(log.columns, columns(c.width));
    ASSERT_EQ(log.values.size(), c.rows);
    for (std::size_t r = 0; r < c.rows; ++r)
      for (std::size_t k = 0; k < c.width; ++k) {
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
      for (long r = 0; r < c.rows; ++r) writer->row(values, present);
      writer->end();
      ADD_FAILURE() << "no error";
    } catch (const Failure& e) {
      EXPECT_EQ(e.code(), kIoError);
      EXPECT_STREQ(e.what(), "the disk is full");
    }
    EXPECT_EQ(log.values.size(), static_cast<std::size_t>(c.fail_at));
    EXPECT_FALSE(log.ended);
  }
}

TEST(ThreadedWriter, WithoutEndTheQueuedRowsAreDropped) {
  Recorder::Log log;
  {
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

}  // namespace
}  // namespace kiv::tool
