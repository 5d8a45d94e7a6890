#include "table.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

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
  meta["channel"] = metadata.channel;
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

}  // namespace kiv::tool
