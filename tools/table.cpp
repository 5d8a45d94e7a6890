#include "table.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>
#include <thread>

#include "failure.h"
#include "numbers.h"
#include "watchdog.h"

namespace kiv::tool {

namespace {

class CsvWriter final : public TableWriter, public RowText {
 public:
  explicit CsvWriter(Output& out) : out_(out) {}

  void begin(const std::vector<std::string>& columns) override {
    std::string line;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (c) line += ',';
      line += columns[c];
    }
    line += '\n';
    out_.write(line);
  }

  void row(std::span<const double> values, std::span<const std::uint8_t> present) override {
    out_.write(format_rows(values.data(), present.data(), 1, values.size(), line_));
  }

  void end() override {}

  RowText* row_text() override { return this; }

  std::string_view format_rows(const double* values, const std::uint8_t* present,
                               std::size_t rows, std::size_t width,
                               TextRoom& room) const override {
    // Room for every cell a number and its separator, and for what the
    // last number may write past its text.
    char* const start =
        room.at_least(rows * (width * (kMaxNumberText + 1) + 1) + kNumberRoom);
    char* p = start;
    for (std::size_t r = 0; r < rows; ++r) {
      for (std::size_t c = 0; c < width; ++c) {
        if (c) *p++ = ',';
        if (present[c]) p = write_number(p, values[c]);
      }
      *p++ = '\n';
      values += width;
      present += width;
    }
    return std::string_view(start, static_cast<std::size_t>(p - start));
  }

  void write_text(std::string_view text) override { out_.write(text); }

 private:
  Output& out_;
  TextRoom line_;
};

// Makes the texts of items 0 to count - 1 on `threads` threads at once (the
// calling thread one of them) and writes them in order, each as soon as
// those before it are written: by the thread that made the next one to
// write. At most two texts more than the threads wait. After an error no
// item is begun; the first error is rethrown once every thread has ended.
// A wait for another thread, other than one writing, gives up at the
// deadline (watchdog.h).
void write_in_order(std::size_t count, int threads,
                    const std::function<std::string_view(std::size_t item, TextRoom& room)>& make,
                    const std::function<void(std::string_view text)>& write) {
  struct Slot {
    TextRoom room;
    std::string_view text;
    bool made = false;
  };
  std::vector<Slot> slots(static_cast<std::size_t>(std::max(threads, 1)) + 2);
  // Guarded by mutex: the counts of items taken and written, the slots'
  // made flags, who writes, the error. Slot n % size is the thread's that
  // took item n until it is made, then the writing thread's.
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t taken = 0, written = 0;
  bool writing = false;
  std::exception_ptr error;
  const Deadline deadline = thread_deadline();
  const OnStall stalled = [] { thread_stalled("a formatting thread of the JSON table"); };
  const auto is_writing = [&] { return writing; };
  const auto work = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      wait_for_answer(
          changed, lock, [&] { return error || taken == count || taken < written + slots.size(); },
          is_writing, deadline, stalled);
      if (error || taken == count) return;
      Slot& slot = slots[taken++ % slots.size()];
      const std::size_t item = taken - 1;
      lock.unlock();
      try {
        slot.text = make(item, slot.room);
      } catch (...) {
        lock.lock();
        if (!error) error = std::current_exception();
        changed.notify_all();
        return;
      }
      lock.lock();
      slot.made = true;
      while (!writing && !error && written < taken && slots[written % slots.size()].made) {
        Slot& next = slots[written % slots.size()];
        writing = true;
        lock.unlock();
        try {
          write(next.text);
        } catch (...) {
          lock.lock();
          writing = false;
          if (!error) error = std::current_exception();
          changed.notify_all();
          return;
        }
        lock.lock();
        next.made = false;
        writing = false;
        ++written;
        changed.notify_all();
      }
    }
  };
  std::vector<std::thread> helpers;
  try {
    for (int t = 1; t < threads; ++t) helpers.emplace_back(work);
  } catch (const std::system_error&) {
    // Fewer threads: the calling one does what is left.
  }
  work();
  {
    // The helpers write what is left before they end.
    std::unique_lock lock(mutex);
    wait_for_answer(
        changed, lock, [&] { return error || written == count; }, is_writing, deadline, stalled);
  }
  for (std::thread& t : helpers) t.join();
  if (error) std::rethrow_exception(error);
}

// Rows are gathered in chunks; a full chunk goes to the spill file column by
// column (the values, then the present flags), so that each column can be
// read back in one pass over the chunks.
class JsonWriter final : public TableWriter {
 public:
  JsonWriter(Output& out, Metadata metadata, int formatters)
      : out_(out), metadata_(std::move(metadata)), formatters_(std::max(formatters, 0)) {}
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
    if (std::fflush(spill_) != 0) spill_failed();
    // One item per chunk of a column (one per column when there are no
    // rows), column after column.
    const std::size_t per_column = std::max<std::size_t>(chunks_.size(), 1);
    write_in_order(
        columns_.size() * per_column, formatters_ + 1,
        [&](std::size_t item, TextRoom& room) {
          return column_text(item / per_column, item % per_column, room);
        },
        [&](std::string_view piece) { out_.write(piece); });
    out_.write("\n  }\n}\n");
  }

 private:
  static constexpr std::size_t kChunk = 1024;
  struct Chunk {
    long offset;
    std::size_t rows;
  };

  [[noreturn]] static void spill_failed() {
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

  // The text of one chunk of a column: the column's name before its first
  // chunk, the bracket after its last. Reads the spill file by position:
  // several threads make texts at once.
  std::string_view column_text(std::size_t column, std::size_t k, TextRoom& room) const {
    static constexpr std::size_t kCell = sizeof(double) + 1;
    const std::string name =
        k ? std::string()
          : nlohmann::json(columns_[column]).dump(-1, ' ', false,
                                                  nlohmann::json::error_handler_t::replace);
    const std::size_t rows = chunks_.empty() ? 0 : chunks_[k].rows;
    // The raw cells at the start (at a multiple of 8), the text after them:
    // every cell a quoted number and its comma at the most, and what the
    // last number may write past its text.
    char* const raw = room.at_least(rows * kCell + 8 + name.size() + 16 +
                                    rows * (kMaxNumberText + 3) + kNumberRoom);
    char* const start = raw + (rows * kCell + 7) / 8 * 8;
    char* p = start;
    if (k == 0) {
      p = std::copy_n(column ? ",\n    " : "\n    ", column ? 6 : 5, p);
      p = std::copy(name.begin(), name.end(), p);
      p = std::copy_n(": [", 3, p);
    }
    if (rows) {
      read_at(raw, rows * kCell, static_cast<std::size_t>(chunks_[k].offset) + column * rows * kCell);
      const char* const flags = raw + rows * sizeof(double);
      for (std::size_t r = 0; r < rows; ++r) {
        if (k || r) *p++ = ',';
        double v;
        std::memcpy(&v, raw + r * sizeof(double), sizeof v);
        if (!flags[r]) {
          p = std::copy_n("null", 4, p);
        } else if (std::isfinite(v)) {
          p = write_number(p, v);
        } else {
          // JSON has no not-a-number or infinity: they go as strings.
          *p++ = '"';
          p = write_number(p, v);
          *p++ = '"';
        }
      }
    }
    if (k + 1 >= chunks_.size()) *p++ = ']';
    return std::string_view(start, static_cast<std::size_t>(p - start));
  }

  void read_at(char* to, std::size_t size, std::size_t offset) const {
    const int fd = ::fileno(spill_);
    while (size) {
      const ssize_t got = ::pread(fd, to, size, static_cast<off_t>(offset));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        if (got == 0) errno = EIO;
        spill_failed();
      }
      to += got;
      offset += static_cast<std::size_t>(got);
      size -= static_cast<std::size_t>(got);
    }
  }

  Output& out_;
  Metadata metadata_;
  int formatters_;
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
  if (const auto& chain = metadata.pitch_chain) {
    nlohmann::ordered_json rule;
    rule["level"] =
        "of each frame of the peaks' container: the amplitude of a sinusoid of the same energy, "
        "sqrt(2 * (sum of the squares of its pitch_fft_size samples) / pitch_fft_size)";
    rule["peak_threshold"] =
        "kiv.freqpeak~'s threshold, set before each frame: the height of the spectral peak of a "
        "sinusoid peak_threshold_below_level_db below the level";
    rule["peak_threshold_below_level_db"] = chain->peak_threshold_below_level_db;
    rule["pitch_peaks"] =
        "kiv.fund and kiv.virtfund get nothing from a frame none of whose peaks reaches a "
        "sinusoid pitch_peaks_below_level_db below the level; kiv.virtfund gets the "
        "virtfund_partials strongest peaks that reach it and lie at most "
        "virtfund_below_strongest_db below the strongest";
    rule["pitch_peaks_below_level_db"] = chain->pitch_peaks_below_level_db;
    rule["virtfund_partials"] = chain->virtfund_partials;
    rule["virtfund_below_strongest_db"] = chain->virtfund_below_strongest_db;
    meta["pitch_chain"] = rule;
  }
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

std::unique_ptr<TableWriter> make_json_writer(Output& out, Metadata metadata, int formatters) {
  return std::make_unique<JsonWriter>(out, std::move(metadata), formatters);
}

namespace {

// Rows travel to the writing threads in batches, through a ring of them:
// the analysis fills one while the threads format and write the others. A
// batch holds at most about kBatchBytes of cells and their text (and at
// least one row), so the ring stays near a MiB whatever the width of the
// table.
//
// Each batch is formatted by one of the threads (several batches at once
// when the inner writer has row_text()) and written when every batch
// before it has been: the thread that finishes the next batch to write
// writes it, and those after it that are ready. Without row_text() there is
// one thread, which passes the rows to the inner writer in order.
//
// The analysis thread waits for a free batch, and at the end for every
// batch to be written, at most the deadline (watchdog.h), not counting the
// time a thread spends writing: a reader of a pipe may keep it waiting as
// long as it likes.
class ThreadedWriter final : public TableWriter {
 public:
  ThreadedWriter(std::unique_ptr<TableWriter> inner, int formatters, Deadline deadline,
                 OnStall on_stall)
      : inner_(std::move(inner)),
        text_(inner_->row_text()),
        deadline_(deadline),
        stalled_(on_stall ? std::move(on_stall)
                          : OnStall([] { thread_stalled("the row-formatting threads"); })) {
    threads_count_ = text_ ? static_cast<std::size_t>(std::clamp(formatters, 1, kMaxThreads)) : 1;
    // Room for every thread's batch, the one being filled and one written.
    batches_.resize(threads_count_ + 2);
  }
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
    const std::size_t row_bytes =
        std::max<std::size_t>(width_ * (sizeof(double) + 1 + kMaxNumberText + 1), 1);
    rows_per_batch_ = std::clamp<std::size_t>(kBatchBytes / row_bytes, 1, kMaxBatchRows);
    for (Batch& b : batches_) {
      b.values.resize(width_ * rows_per_batch_);
      b.present.resize(width_ * rows_per_batch_);
      b.rows = 0;
    }
    threads_.reserve(threads_count_);
    try {
      for (std::size_t t = 0; t < threads_count_; ++t) threads_.emplace_back([this] { run(); });
    } catch (...) {
      // The threads made so far end with the ring.
      if (threads_.empty()) throw;
    }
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
  static constexpr int kMaxThreads = 8;
  static constexpr std::size_t kBatchBytes = 192 * 1024;
  static constexpr std::size_t kMaxBatchRows = 64;

  struct Batch {
    std::vector<double> values;
    std::vector<std::uint8_t> present;
    std::size_t rows = 0;
    TextRoom room;           // where its text is made
    std::string_view text;   // its text, once formatted
    bool formatted = false;
  };

  Batch& batch(std::size_t n) { return batches_[n % batches_.size()]; }

  // Waits for a batch that has been written; rethrows the error.
  Batch* take_free_batch() {
    std::unique_lock lock(mutex_);
    wait_for_answer(
        free_, lock, [this] { return filled_ - written_ < batches_.size() || failed_; },
        [this] { return in_output_ > 0; }, deadline_, stalled_);
    if (failed_) std::rethrow_exception(error_);
    Batch* b = &batch(filled_);
    b->rows = 0;
    return b;
  }

  void hand_over() {
    filling_ = nullptr;
    {
      std::lock_guard lock(mutex_);
      ++filled_;
    }
    work_.notify_one();
  }

  void stop() {
    {
      std::unique_lock lock(mutex_);
      closed_ = true;
      work_.notify_all();
      if (!threads_.empty())
        wait_for_answer(
            free_, lock, [this] { return written_ == filled_; }, [this] { return in_output_ > 0; },
            deadline_, stalled_);
    }
    for (std::thread& t : threads_) t.join();
    threads_.clear();
  }

  // Keeps the first error; the threads only drain after it, so that the
  // analysis never waits.
  void record_error() {
    std::lock_guard lock(mutex_);
    if (!failed_) error_ = std::current_exception();
    failed_ = true;
  }

  // Formats batch n (or, without row_text(), passes its rows on).
  void format(Batch& b) {
    try {
      if (text_) {
        b.text = text_->format_rows(b.values.data(), b.present.data(), b.rows, width_, b.room);
      } else {
        for (std::size_t r = 0; r < b.rows; ++r)
          inner_->row(std::span<const double>(b.values.data() + r * width_, width_),
                      std::span<const std::uint8_t>(b.present.data() + r * width_, width_));
      }
    } catch (...) {
      record_error();
    }
  }

  // A formatting thread: the next batch not yet taken until the ring is
  // closed and empty; then, in order, every formatted batch that is next
  // to be written, unless another thread is writing.
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      work_.wait(lock, [this] { return taken_ < filled_ || closed_; });
      if (taken_ == filled_) return;
      Batch& b = batch(taken_++);
      bool skip = failed_ || dropped_;
      // Without row_text() the rows go on to the inner writer's output.
      const int output = text_ ? 0 : 1;
      in_output_ += output;
      lock.unlock();
      if (!skip) format(b);
      lock.lock();
      in_output_ -= output;
      b.formatted = true;
      while (!writing_ && written_ < taken_ && batch(written_).formatted) {
        Batch& next = batch(written_);
        writing_ = true;
        ++in_output_;
        skip = failed_ || dropped_ || !text_;
        lock.unlock();
        if (!skip) {
          try {
            text_->write_text(next.text);
          } catch (...) {
            record_error();
          }
        }
        lock.lock();
        next.formatted = false;
        writing_ = false;
        --in_output_;
        ++written_;
        free_.notify_one();
      }
    }
  }

  std::unique_ptr<TableWriter> inner_;
  RowText* text_;  // the inner writer's, or none
  std::size_t threads_count_ = 1;
  std::size_t width_ = 0, rows_per_batch_ = 1;
  std::vector<Batch> batches_;
  Batch* filling_ = nullptr;  // the analysis thread's batch being filled
  std::vector<std::thread> threads_;
  // Guarded by mutex_: the counts of batches handed over (filled_), taken
  // by a thread to format (taken_) and written; each batch's formatted
  // flag; who writes; the threads at the output (in_output_); the end of
  // the input; the error. Batch n is the analysis thread's while it is free
  // (n == filled_), then the thread's that took it until it is formatted,
  // then the writing thread's until it is written.
  std::mutex mutex_;
  std::condition_variable work_, free_;  // the formatting threads' and the analysis thread's
  std::size_t filled_ = 0, taken_ = 0, written_ = 0;
  int in_output_ = 0;
  bool writing_ = false, closed_ = false, failed_ = false, dropped_ = false;
  std::exception_ptr error_;
  Deadline deadline_;
  OnStall stalled_;
};

}  // namespace

std::unique_ptr<TableWriter> make_threaded_writer(std::unique_ptr<TableWriter> inner,
                                                  int formatters, Deadline deadline,
                                                  OnStall on_stall) {
  return std::make_unique<ThreadedWriter>(std::move(inner), formatters, deadline,
                                          std::move(on_stall));
}

}  // namespace kiv::tool
