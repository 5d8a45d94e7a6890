#include "program_runner.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace kiv::test {

std::vector<std::string> Outcome::err_lines() const {
  std::vector<std::string> lines;
  for (auto& l : split(err, '\n'))
    if (!l.empty()) lines.push_back(l);
  return lines;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : text) {
    if (c == separator) {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts.push_back(cur);
  return parts;
}

Outcome run_kiv(const std::vector<std::string>& args, const RunOptions& options) {
  TempDir io;
  const auto in_path = io / "stdin", out_path = io / "stdout", err_path = io / "stderr";
  std::ofstream(in_path, std::ios::binary) << options.input;
  int broken[2] = {-1, -1};
  if (options.close_stdout && ::pipe(broken) != 0) throw std::runtime_error("pipe");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    const int in = ::open(in_path.c_str(), O_RDONLY);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int out = -1;
    if (options.close_stdout) {
      ::close(broken[0]);  // nobody reads: writing fails with a broken pipe
      out = broken[1];
    } else {
      out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    for (const auto& e : options.env) ::putenv(const_cast<char*>(e.c_str()));
    if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0) ::_exit(127);
    std::vector<char*> argv;
    std::string program = KIV_PROGRAM;
    argv.push_back(program.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  if (options.close_stdout) {
    ::close(broken[0]);
    ::close(broken[1]);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  Outcome r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = read_file(out_path);
  r.err = read_file(err_path);
  return r;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kiv-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> TempDir::entries() const {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(path_))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void write_sound(const std::filesystem::path& path, const std::vector<double>& samples,
                 int channels, int sample_rate, int format) {
  SF_INFO info{};
  info.samplerate = sample_rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f)
    throw std::runtime_error(std::string("cannot write ") + path.string() + ": " +
                             sf_strerror(nullptr));
  sf_writef_double(f, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
  sf_close(f);
}

std::vector<double> harmonic_tone(double f0, int partials, double gain, double seconds,
                                  int sample_rate) {
  const auto n = static_cast<std::size_t>(seconds * sample_rate);
  std::vector<double> s(n, 0.0);
  for (std::size_t i = 0; i < n; ++i)
    for (int h = 1; h <= partials; ++h)
      s[i] += gain / h *
              std::sin(2.0 * std::numbers::pi * f0 * h * static_cast<double>(i) / sample_rate);
  return s;
}

int Table::column(const std::string& name) const {
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i] == name) return static_cast<int>(i);
  return -1;
}

double Table::number(std::size_t row, const std::string& name) const {
  const int c = column(name);
  if (c < 0) throw std::runtime_error("no column " + name);
  const std::string& cell = rows.at(row).at(static_cast<std::size_t>(c));
  if (cell.empty()) return std::nan("");
  return std::strtod(cell.c_str(), nullptr);
}

Table parse_csv(const std::string& text) {
  Table t;
  auto lines = split(text, '\n');
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (lines.empty()) return t;
  t.columns = split(lines[0], ',');
  for (std::size_t i = 1; i < lines.size(); ++i) t.rows.push_back(split(lines[i], ','));
  return t;
}

}  // namespace kiv::test
