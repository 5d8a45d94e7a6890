#include "table.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "failure.h"
#include "numbers.h"

namespace kiv::tool {

namespace {

class CsvWriter final : public TableWriter {
 public:
  explicit CsvWriter(Output& out) : out_(out) {}

  void begin(const std::vector<std::string>& columns) override {
    line_.clear();
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (c) line_ += ',';
      line_ += columns[c];
    }
    line_ += '\n';
    out_.write(line_);
  }

  void row(std::span<const double> values, std::span<const std::uint8_t> present) override {
    line_.clear();
    for (std::size_t c = 0; c < values.size(); ++c) {
      if (c) line_ += ',';
      if (present[c]) append_number(line_, values[c]);
    }
    line_ += '\n';
    out_.write(line_);
  }

  void end() override {}

 private:
  Output& out_;
  std::string line_;
};

// Rows are gathered in chunks; a full chunk goes to the spill file column by
// column (the values, then the present flags), so that each column can be
// read back in one pass over the chunks.
class JsonWriter final : public TableWriter {
 public:
  JsonWriter(Output& out, Metadata metadata) : out_(out), metadata_(std::move(metadata)) {}
  ~JsonWriter() override {
    if (spill_) std::fclose(spill_);
  }

  void begin(const std::vector<std::string>& columns) override {
    columns_ = columns;
    values_.assign(columns.size() * kChunk, 0.0);
    present_.assign(columns.size() * kChunk, 0);
    spill_ = out_.scratch();
  }

  void row(std::span<const double> values, std::span<const std::uint8_t> present) override {
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      values_[c * kChunk + rows_] = values[c];
      present_[c * kChunk + rows_] = present[c];
    }
    ++rows_written_;
    if (++rows_ == kChunk) flush_chunk();
  }

  void end() override {
    if (rows_) flush_chunk();
    std::string text = "{\n  \"metadata\": ";
    metadata_.frames = rows_written_;  // what was read, whatever the header said
    const std::string dumped = metadata_json(metadata_);
    // Indent the metadata one level.
    for (char ch : dumped) {
      text += ch;
      if (ch == '\n') text += "  ";
    }
    text += ",\n  \"columns\": {";
    out_.write(text);
    std::vector<double> values(kChunk);
    std::vector<std::uint8_t> present(kChunk);
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      text.clear();
      text += c ? ",\n    " : "\n    ";
      text += nlohmann::json(columns_[c]).dump(-1, ' ', false,
                                               nlohmann::json::error_handler_t::replace);
      text += ": [";
      bool first = true;
      for (const Chunk& chunk : chunks_) {
        read_back(chunk, c, values, present);
        for (std::size_t r = 0; r < chunk.rows; ++r) {
          if (!first) text += ',';
          first = false;
          if (!present[r]) {
            text += "null";
          } else if (std::isfinite(values[r])) {
            append_number(text, values[r]);
          } else {
            // JSON has no not-a-number or infinity: they go as strings.
            text += '"';
            append_number(text, values[r]);
            text += '"';
          }
        }
        out_.write(text);
        text.clear();
      }
      text += "]";
      out_.write(text);
    }
    out_.write("\n  }\n}\n");
  }

 private:
  static constexpr std::size_t kChunk = 1024;
  struct Chunk {
    long offset;
    std::size_t rows;
  };

  void spill_failed() {
    throw Failure(kIoError, std::string("cannot use the temporary file of the JSON table: ") +
                                std::strerror(errno));
  }

  void flush_chunk() {
    const long offset = std::ftell(spill_);
    if (offset < 0) spill_failed();
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      if (std::fwrite(values_.data() + c * kChunk, sizeof(double), rows_, spill_) != rows_ ||
          std::fwrite(present_.data() + c * kChunk, 1, rows_, spill_) != rows_)
        spill_failed();
    }
    chunks_.push_back(Chunk{offset, rows_});
    rows_ = 0;
  }

  void read_back(const Chunk& chunk, std::size_t column, std::vector<double>& values,
                 std::vector<std::uint8_t>& present) {
    const long at = chunk.offset + static_cast<long>(column * chunk.rows * (sizeof(double) + 1));
    if (std::fseek(spill_, at, SEEK_SET) != 0 ||
        std::fread(values.data(), sizeof(double), chunk.rows, spill_) != chunk.rows ||
        std::fread(present.data(), 1, chunk.rows, spill_) != chunk.rows)
      spill_failed();
  }

  Output& out_;
  Metadata metadata_;
  std::vector<std::string> columns_;
  std::vector<double> values_;
  std::vector<std::uint8_t> present_;
  std::size_t rows_ = 0;  // in the chunk being filled
  std::int64_t rows_written_ = 0;
  std::vector<Chunk> chunks_;
  std::FILE* spill_ = nullptr;
};

}  // namespace

std::string metadata_json(const Metadata& metadata) {
  nlohmann::ordered_json meta;
  meta["file"] = metadata.file;
  meta["sample_rate"] = metadata.sample_rate;
  meta["fft_size"] = metadata.fft_size;
  meta["pitch_fft_size"] = metadata.pitch_fft_size;
  meta["hop_size"] = metadata.hop_size;
  meta["overlap"] = metadata.fft_size / metadata.hop_size;
  meta["window"] = metadata.window;
  // The channel number as a number; "mix" for the average of all.
  if (metadata.channel)
    meta["channel"] = *metadata.channel;
  else
    meta["channel"] = "mix";
  meta["input"] = metadata.input;
  meta["objects"] = metadata.objects;
  meta["frames"] = metadata.frames;
  meta["time"] = kTimeConvention;
  meta["missing"] = "null: the object sent nothing for that frame";
  meta["version"] = metadata.version;
  // Names are bytes on Linux: what is not UTF-8 is written as U+FFFD.
  return meta.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::unique_ptr<TableWriter> make_csv_writer(Output& out) {
  return std::make_unique<CsvWriter>(out);
}

std::unique_ptr<TableWriter> make_json_writer(Output& out, Metadata metadata) {
  return std::make_unique<JsonWriter>(out, std::move(metadata));
}

namespace {

// Rows travel to the writing thread in batches, through a ring of kBatches
// of them: the analysis fills one while the thread formats and writes the
// others, in the order they were filled. A batch holds at most about
// kBatchBytes of cells (and at least one row), so the queue stays near a
// MiB whatever the width of the table.
class ThreadedWriter final : public TableWriter {
 public:
  explicit ThreadedWriter(std::unique_ptr<TableWriter> inner) : inner_(std::move(inner)) {}
  // Without end(): the rows still queued are dropped.
  ~ThreadedWriter() override {
    {
      std::lock_guard lock(mutex_);
      dropped_ = true;
    }
    stop();
  }

  void begin(const std::vector<std::string>& columns) override {
    inner_->begin(columns);
    width_ = columns.size();
    const std::size_t row_bytes = std::max<std::size_t>(width_ * (sizeof(double) + 1), 1);
    rows_per_batch_ = std::clamp<std::size_t>(kBatchBytes / row_bytes, 1, kMaxBatchRows);
    for (Batch& b : batches_) {
      b.values.resize(width_ * rows_per_batch_);
      b.present.resize(width_ * rows_per_batch_);
      b.rows = 0;
    }
    thread_ = std::thread([this] { run(); });
  }

  void row(std::span<const double> values, std::span<const std::uint8_t> present) override {
    if (!filling_) filling_ = take_free_batch();
    Batch& b = *filling_;
    const std::size_t at = b.rows * width_;
    std::copy_n(values.begin(), width_, b.values.begin() + static_cast<std::ptrdiff_t>(at));
    std::copy_n(present.begin(), width_, b.present.begin() + static_cast<std::ptrdiff_t>(at));
    if (++b.rows == rows_per_batch_) hand_over();
  }

  void end() override {
    if (filling_) hand_over();
    stop();
    if (error_) std::rethrow_exception(error_);
    inner_->end();
  }

 private:
  static constexpr std::size_t kBatches = 4;
  static constexpr std::size_t kBatchBytes = 256 * 1024;
  static constexpr std::size_t kMaxBatchRows = 64;

  struct Batch {
    std::vector<double> values;
    std::vector<std::uint8_t> present;
    std::size_t rows = 0;
  };

  // Waits for a batch the thread is done with; rethrows its error.
  Batch* take_free_batch() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return filled_ - written_ < kBatches || failed_; });
    if (failed_) std::rethrow_exception(error_);
    Batch* b = &batches_[filled_ % kBatches];
    b->rows = 0;
    return b;
  }

  void hand_over() {
    filling_ = nullptr;
    {
      std::lock_guard lock(mutex_);
      ++filled_;
    }
    changed_.notify_all();
  }

  void stop() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  // The writing thread: the batches in order until the ring is closed and
  // empty. After an error it only drains, so that the analysis never waits.
  void run() {
    for (;;) {
      std::size_t next = 0;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return written_ < filled_ || closed_; });
        if (written_ == filled_) return;
        next = written_;
      }
      Batch& b = batches_[next % kBatches];
      bool failed = false;
      {
        std::lock_guard lock(mutex_);
        failed = failed_ || dropped_;
      }
      if (!failed) {
        try {
          for (std::size_t r = 0; r < b.rows; ++r)
            inner_->row(std::span<const double>(b.values.data() + r * width_, width_),
                        std::span<const std::uint8_t>(b.present.data() + r * width_, width_));
        } catch (...) {
          std::lock_guard lock(mutex_);
          error_ = std::current_exception();
          failed_ = true;
        }
      }
      {
        std::lock_guard lock(mutex_);
        ++written_;
      }
      changed_.notify_all();
    }
  }

  std::unique_ptr<TableWriter> inner_;
  std::size_t width_ = 0, rows_per_batch_ = 1;
  std::array<Batch, kBatches> batches_;
  Batch* filling_ = nullptr;  // the analysis thread's batch being filled
  std::thread thread_;
  // Guarded by mutex_: the counts of batches handed over and written, the
  // end of the input, the error. A batch is the analysis thread's while it
  // is free (index filled_), the writing thread's from its hand-over until
  // it is written.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t filled_ = 0, written_ = 0;
  bool closed_ = false, failed_ = false, dropped_ = false;
  std::exception_ptr error_;
};

}  // namespace

std::unique_ptr<TableWriter> make_threaded_writer(std::unique_ptr<TableWriter> inner) {
  return std::make_unique<ThreadedWriter>(std::move(inner));
}

}  // namespace kiv::tool
