// Runs the built kiv program as a user does, and makes the files it reads.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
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
  bool stdout_pipe = false;      // stdout is a pipe that the test reads
  std::string stdin_path;        // standard input opened from this path instead
  bool close_stdin = false;      // no standard input descriptor at all
  std::vector<int> ignored;      // signals ignored when the program starts
  long file_size_limit = -1;     // RLIMIT_FSIZE in bytes (SIGXFSZ is ignored too)
};

Outcome run_kiv(const std::vector<std::string>& args, const RunOptions& options = {});
// Options with one setting changed, for a call.
template <class T>
RunOptions with(T RunOptions::*field, T value) {
  RunOptions o;
  o.*field = std::move(value);
  return o;
}

// A program started and left running, for signals in the middle of a run.
class Running {
 public:
  Running(const std::vector<std::string>& args, const RunOptions& options = {});
  ~Running();
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
  pid_t pid() const { return pid_; }
  void signal(int sig) const;
  Outcome wait();

 private:
  struct Io;
  std::unique_ptr<Io> io_;
  pid_t pid_ = -1;
  bool waited_ = false;
};

// Waits (up to a minute) until the folder holds an entry whose name starts
// with the prefix; false if it never came.
bool wait_for_entry(const std::filesystem::path& dir, const std::string& prefix, int count = 1);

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

// A FIFO the test feeds a 16-bit mono WAV stream into at its own pace, so
// that the program is still reading when the test acts.
class WavFeed {
 public:
  // The header announces `frames` sample frames.
  WavFeed(const std::filesystem::path& path, int sample_rate, std::uint32_t frames);
  ~WavFeed();
  WavFeed(const WavFeed&) = delete;
  WavFeed& operator=(const WavFeed&) = delete;
  // Opens the writing end (waits for the reader) and writes the header.
  void start();
  // Writes `frames` sample frames of a tone; false once the reader has gone.
  bool write(std::uint32_t frames);
  // Closes the writing end: the reader sees the end of the stream.
  void close();

 private:
  std::filesystem::path path_;
  int sample_rate_;
  std::uint32_t frames_;
  std::uint64_t written_ = 0;
  int fd_ = -1;
};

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
