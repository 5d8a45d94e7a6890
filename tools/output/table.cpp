#include "tools/output/table.h"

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

#include "tools/analysis/watchdog.h"
#include "tools/failure.h"
#include "tools/output/numbers.h"

namespace kiv::tool::output {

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

  std::string_view format_rows(const double* values, const std::uint8_t* present, std::size_t rows,
                               std::size_t width, TextRoom& room) const override {
    // Room for every cell a number and its separator, and for what the
    // last number may write past its text.
    char* const start = room.at_least(rows * (width * (kMaxNumberText + 1) + 1) + kNumberRoom);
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

// Items numbered from 0, handed over by a caller, are made on threads of
// their own, several at once, and written in order, each as soon as those
// before it are written: by the thread that made the next one to write,
// which then writes those after it that are made. Item n lives in slot
// n % slots of the caller's; at most `slots` items are handed over and not
// yet written. After an error, or once the items are dropped, no item is
// begun: the threads pass the rest over, so that the caller never waits,
// and the first error is kept for it.
//
// The caller waits for a free slot, and at the end for every item to be
// written, at most the deadline (watchdog.h); so do the threads once the
// input is closed. The time a thread spends at the output (writing, or
// making when making writes) does not count: a reader of a pipe may keep
// it waiting as long as it likes. Before the input is closed, a thread
// waits for the caller without a deadline.
class OrderedPipeline {
 public:
  struct Steps {
    std::function<void(std::size_t item)> make, write;
    bool make_writes = false;  // making an item is output too
  };

  OrderedPipeline(std::size_t slots, Steps steps, analysis::Deadline deadline,
                  analysis::OnStall on_stall)
      : steps_(std::move(steps)),
        made_(std::max<std::size_t>(slots, 1), 0),
        deadline_(deadline),
        stalled_(std::move(on_stall)) {}
  // The items not begun are dropped; the threads end.
  ~OrderedPipeline() {
    {
      std::lock_guard lock(mutex_);
      dropped_ = true;
    }
    finish(false);
  }
  OrderedPipeline(const OrderedPipeline&) = delete;
  OrderedPipeline& operator=(const OrderedPipeline&) = delete;

  // Starts up to `threads` threads; fewer when no more can be had, and
  // throws when none can.
  void start(std::size_t threads) {
    threads_.reserve(threads);
    try {
      for (std::size_t t = 0; t < threads; ++t) threads_.emplace_back([this] { run(); });
    } catch (...) {
      if (threads_.empty()) throw;
    }
  }

  // Waits for a free slot and returns the number of the next item to hand
  // over; rethrows the first error.
  std::size_t next_free() {
    std::unique_lock lock(mutex_);
    analysis::wait_for_answer(
        free_, lock, [this] { return filled_ - written_ < made_.size() || error_; },
        [this] { return in_output_ > 0; }, deadline_, stalled_);
    if (error_) std::rethrow_exception(error_);
    return filled_;
  }

  // Hands the next `count` items over (their slots filled, or nothing to
  // fill); one waiting thread is woken for one item.
  void hand_over(std::size_t count = 1) {
    {
      std::lock_guard lock(mutex_);
      filled_ += count;
    }
    if (count == 1)
      work_.notify_one();
    else
      work_.notify_all();
  }

  // Closes the input and waits until every item handed over is written
  // (with `help`, the calling thread makes and writes items too); then the
  // threads end. The first error, if any, is left in error().
  void finish(bool help) {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    work_.notify_all();
    if (help) run();
    if (help || !threads_.empty()) {
      std::unique_lock lock(mutex_);
      analysis::wait_for_answer(
          free_, lock, [this] { return written_ == filled_; }, [this] { return in_output_ > 0; },
          deadline_, stalled_);
    }
    for (std::thread& t : threads_) t.join();
    threads_.clear();
  }

  std::exception_ptr error() {
    std::lock_guard lock(mutex_);
    return error_;
  }

 private:
  bool can_take() const { return taken_ < filled_ && taken_ < written_ + made_.size(); }

  // Keeps the first error.
  void record_error() {
    std::lock_guard lock(mutex_);
    if (!error_) error_ = std::current_exception();
  }

  // A thread: the next item not yet taken until the input is closed and
  // every item taken; after each, in order, every made item that is next
  // to be written, unless another thread is writing.
  void run() {
    std::unique_lock lock(mutex_);
    const auto at_output = [this] { return in_output_ > 0; };
    for (;;) {
      if (!closed_) work_.wait(lock, [this] { return can_take() || closed_; });
      if (closed_)
        analysis::wait_for_answer(
            work_, lock, [this] { return can_take() || taken_ == filled_; }, at_output, deadline_,
            stalled_);
      if (!can_take()) return;
      const std::size_t item = taken_++;
      bool skip = error_ || dropped_;
      const int output = steps_.make_writes ? 1 : 0;
      in_output_ += output;
      lock.unlock();
      if (!skip) {
        try {
          steps_.make(item);
        } catch (...) {
          record_error();
        }
      }
      lock.lock();
      in_output_ -= output;
      made_[item % made_.size()] = 1;
      write_made(lock);
    }
  }

  // Writes the made items next in order, lock held, unless a thread is
  // writing.
  void write_made(std::unique_lock<std::mutex>& lock) {
    while (!writing_ && written_ < taken_ && made_[written_ % made_.size()]) {
      const std::size_t item = written_;
      writing_ = true;
      ++in_output_;
      const bool skip = error_ || dropped_;
      lock.unlock();
      if (!skip) {
        try {
          steps_.write(item);
        } catch (...) {
          record_error();
        }
      }
      lock.lock();
      made_[item % made_.size()] = 0;
      writing_ = false;
      --in_output_;
      ++written_;
      free_.notify_one();
      // A thread may wait for this slot (the input closed, every slot
      // taken).
      if (taken_ < filled_) work_.notify_one();
    }
  }

  const Steps steps_;
  std::vector<std::thread> threads_;
  // Guarded by mutex_: the counts of items handed over (filled_), taken by
  // a thread to make (taken_) and written; each slot's made flag; who
  // writes; the threads at the output (in_output_); the end of the input;
  // the drop; the error. Item n is the caller's until it is handed over,
  // then the thread's that took it until it is made, then the writing
  // thread's until it is written.
  std::mutex mutex_;
  std::condition_variable work_, free_;  // the threads' and the caller's
  std::size_t filled_ = 0, taken_ = 0, written_ = 0;
  std::vector<std::uint8_t> made_;
  int in_output_ = 0;
  bool writing_ = false, closed_ = false, dropped_ = false;
  std::exception_ptr error_;
  const analysis::Deadline deadline_;
  const analysis::OnStall stalled_;
};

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
    write_columns();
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

  // The columns' texts, made on the formatting threads and the calling one
  // and written in order: one item per chunk of a column (one per column
  // when there are no rows), column after column.
  void write_columns() {
    const std::size_t per_column = std::max<std::size_t>(chunks_.size(), 1);
    struct Slot {
      TextRoom room;
      std::string_view text;
    };
    std::vector<Slot> slots(static_cast<std::size_t>(formatters_) + 3);
    const auto slot = [&](std::size_t item) -> Slot& { return slots[item % slots.size()]; };
    OrderedPipeline pipeline(slots.size(),
                             {[&](std::size_t item) {
                                Slot& s = slot(item);
                                s.text = column_text(item / per_column, item % per_column, s.room);
                              },
                              [&](std::size_t item) { out_.write(slot(item).text); }},
                             analysis::thread_deadline(), [] {
                               analysis::thread_stalled("a formatting thread of the JSON table");
                             });
    try {
      pipeline.start(static_cast<std::size_t>(formatters_));
    } catch (const std::system_error&) {
      // No thread to be had: the calling one makes every text.
    }
    pipeline.hand_over(columns_.size() * per_column);
    pipeline.finish(true);
    if (const std::exception_ptr error = pipeline.error()) std::rethrow_exception(error);
  }

  // The text of one chunk of a column: the column's name before its first
  // chunk, the bracket after its last. Reads the spill file by position:
  // several threads make texts at once.
  std::string_view column_text(std::size_t column, std::size_t k, TextRoom& room) const {
    static constexpr std::size_t kCell = sizeof(double) + 1;
    const std::string name =
        k ? std::string()
          : nlohmann::json(columns_[column])
                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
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
      read_at(raw, rows * kCell,
              static_cast<std::size_t>(chunks_[k].offset) + column * rows * kCell);
      const char* const flags = raw + rows * sizeof(double);
      for (std::size_t r = 0; r < rows; ++r) {
        if (k || r) *p++ = ',';
        double v;
        std::memcpy(&v, raw + r * sizeof(double), sizeof v);
        if (!flags[r] || std::isnan(v)) {
          // JSON has no not-a-number: it goes as a missing value, which
          // readers (pandas.read_json, json.load into NumPy) take as NaN.
          p = std::copy_n("null", 4, p);
        } else if (std::isfinite(v)) {
          p = write_number(p, v);
        } else {
          // Nor infinities: a number past the range of doubles, which a
          // reader's strtod, Python's json and JavaScript read as one.
          p = v < 0 ? std::copy_n("-1e999", 6, p) : std::copy_n("1e999", 5, p);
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
  if (!metadata.warnings.empty()) meta["warnings"] = metadata.warnings;
  meta["frames"] = metadata.frames;
  meta["time"] = kTimeConvention;
  meta["missing"] =
      "null: the object sent nothing for that frame, or sent a not-a-number; 1e999 and -1e999 "
      "are the infinities";
  meta["version"] = metadata.version;
  if (!metadata.columns.empty()) {
    nlohmann::ordered_json columns = nlohmann::ordered_json::object();
    for (const auto& c : metadata.columns)
      columns[c.name] = {{"unit", c.unit}, {"description", c.description}};
    meta["columns"] = columns;
  }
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
// The batches are the items of an ordered pipeline: each is formatted by
// one of the threads (several batches at once when the inner writer has
// row_text()) and written when every batch before it has been. Without
// row_text() there is one thread, which passes the rows to the inner writer
// in order as it "formats" a batch.
class ThreadedWriter final : public TableWriter {
 public:
  ThreadedWriter(std::unique_ptr<TableWriter> inner, int formatters, analysis::Deadline deadline,
                 analysis::OnStall on_stall)
      : inner_(std::move(inner)),
        text_(inner_->row_text()),
        threads_(text_ ? static_cast<std::size_t>(std::clamp(formatters, 1, kMaxThreads)) : 1),
        // Room for every thread's batch, the one being filled and one written.
        batches_(threads_ + 2),
        pipeline_(batches_.size(),
                  {[this](std::size_t n) { format(batch(n)); },
                   [this](std::size_t n) {
                     if (text_) text_->write_text(batch(n).text);
                   },
                   !text_},
                  deadline, on_stall ? std::move(on_stall) : analysis::OnStall([] {
                    analysis::thread_stalled("the row-formatting threads");
                  })) {}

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
    // The threads made so far end with the ring.
    pipeline_.start(threads_);
  }

  void row(std::span<const double> values, std::span<const std::uint8_t> present) override {
    if (!filling_) {
      filling_ = &batch(pipeline_.next_free());
      filling_->rows = 0;
    }
    Batch& b = *filling_;
    const std::size_t at = b.rows * width_;
    std::copy_n(values.begin(), width_, b.values.begin() + static_cast<std::ptrdiff_t>(at));
    std::copy_n(present.begin(), width_, b.present.begin() + static_cast<std::ptrdiff_t>(at));
    if (++b.rows == rows_per_batch_) hand_over();
  }

  void end() override {
    if (filling_) hand_over();
    pipeline_.finish(false);
    if (const std::exception_ptr error = pipeline_.error()) std::rethrow_exception(error);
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
    TextRoom room;          // where its text is made
    std::string_view text;  // its text, once formatted
  };

  Batch& batch(std::size_t n) { return batches_[n % batches_.size()]; }

  void hand_over() {
    filling_ = nullptr;
    pipeline_.hand_over();
  }

  // Formats a batch (or, without row_text(), passes its rows on).
  void format(Batch& b) {
    if (text_) {
      b.text = text_->format_rows(b.values.data(), b.present.data(), b.rows, width_, b.room);
    } else {
      for (std::size_t r = 0; r < b.rows; ++r)
        inner_->row(std::span<const double>(b.values.data() + r * width_, width_),
                    std::span<const std::uint8_t>(b.present.data() + r * width_, width_));
    }
  }

  std::unique_ptr<TableWriter> inner_;
  RowText* text_;  // the inner writer's, or none
  std::size_t threads_;
  std::size_t width_ = 0, rows_per_batch_ = 1;
  // Batch n is the analysis thread's while it is filled, then the
  // pipeline's item n.
  std::vector<Batch> batches_;
  Batch* filling_ = nullptr;  // the analysis thread's batch being filled
  // Last: its threads end (without end(), dropping the batches queued)
  // before the batches and the inner writer go.
  OrderedPipeline pipeline_;
};

}  // namespace

std::unique_ptr<TableWriter> make_threaded_writer(std::unique_ptr<TableWriter> inner,
                                                  int formatters, analysis::Deadline deadline,
                                                  analysis::OnStall on_stall) {
  return std::make_unique<ThreadedWriter>(std::move(inner), formatters, deadline,
                                          std::move(on_stall));
}

}  // namespace kiv::tool::output
