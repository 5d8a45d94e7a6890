// Runs the built kiv program as a user does, and makes the files it reads.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kiv::test {

struct Outcome {
  int code = -1;  // exit code, or 128 + signal
  std::string out, err;
  std::vector<std::string> err_lines() const;
};

struct RunOptions {
  std::string input;             // standard input
  bool close_stdout = false;     // stdout is a pipe whose reader has gone
  std::vector<std::string> env;  // extra NAME=VALUE entries
  std::filesystem::path cwd{};   // working folder of the program; empty: this one
};

Outcome run_kiv(const std::vector<std::string>& args, const RunOptions& options = {});

// A temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // Names of the entries, sorted.
  std::vector<std::string> entries() const;

 private:
  std::filesystem::path path_;
};

// Writes a sound file with libsndfile: format is an SF_FORMAT_* combination;
// samples are interleaved.
void write_sound(const std::filesystem::path& path, const std::vector<double>& samples,
                 int channels, int sample_rate, int format);

// A harmonic tone: partial h (1 … partials) at h·f0 with amplitude gain / h.
std::vector<double> harmonic_tone(double f0, int partials, double gain, double seconds,
                                  int sample_rate);

std::string read_file(const std::filesystem::path& path);
std::vector<std::string> split(const std::string& text, char separator);

// A CSV table as the program writes it: a header row, then rows of cells.
struct Table {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
  int column(const std::string& name) const;  // -1 if absent
  bool has(const std::string& name) const { return column(name) >= 0; }
  // The cell as a number; NaN for an empty cell.
  double number(std::size_t row, const std::string& name) const;
};
Table parse_csv(const std::string& text);

}  // namespace kiv::test
