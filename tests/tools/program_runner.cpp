/*
 * Runs the program named by KIV_PROGRAM in a child process and gathers its exit code, output and
 * error text for the tests. Running forks with standard input from a file and the output going to
 * files or a pipe in its own temporary folder; wait() drains the pipe, reaps the child and fills
 * an Outcome, whose CSV text parse_csv turns into a Table. WavFeed goes through start, write and
 * close, and its start needs a reader on the FIFO. Setup errors in the test process throw, while a
 * failed chdir or exec in the child shows up as exit code 127.
 */
#include "program_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace kiv::test {

// Empty lines are dropped, so the piece split() yields after the final newline does not count:
// "a\n" gives one line.
std::vector<std::string> Outcome::err_lines() const {
  std::vector<std::string> lines;
  for (auto& l : split(err, '\n'))
    if (!l.empty()) lines.push_back(l);
  return lines;
}

// A file that cannot be opened gives an empty string, not an error; wait() relies on this when
// stdout was a pipe and no stdout file exists.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// n separators give n + 1 parts, empty ones included: "a,,b" gives three, and an empty text gives
// one empty part. Quotes have no special meaning.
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

struct Running::Io {
  TempDir dir;
  int out_pipe = -1;  // read end when stdout is a pipe
};

Running::Running(const std::vector<std::string>& args, const RunOptions& options)
    : io_(std::make_unique<Io>()) {
  const auto in_path =
      options.stdin_path.empty() ? io_->dir / "stdin" : std::filesystem::path(options.stdin_path);
  const auto out_path = io_->dir / "stdout", err_path = io_->dir / "stderr";
  // The input is on disk before the fork, so the child can read at its own pace and nobody has to
  // feed a pipe.
  if (options.stdin_path.empty()) std::ofstream(in_path, std::ios::binary) << options.input;
  int pipe_fds[2] = {-1, -1};
  if ((options.close_stdout || options.stdout_pipe) && ::pipe(pipe_fds) != 0)
    throw std::runtime_error("pipe");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    // Opened in the child because opening a FIFO blocks until a writer comes; the parent stays
    // free to be that writer.
    const int in = ::open(in_path.c_str(), O_RDONLY);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int out = -1;
    if (options.close_stdout || options.stdout_pipe) {
      ::close(pipe_fds[0]);  // closed: nobody reads, writing fails with a broken pipe
      out = pipe_fds[1];
    } else {
      out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (options.close_stdin) ::close(0);
    // putenv keeps the pointer, not a copy; the strings in options last until the exec.
    for (const auto& e : options.env) ::putenv(const_cast<char*>(e.c_str()));
    // Comes after the opens, so a relative stdin_path is taken from the test's own folder.
    if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0) ::_exit(127);
    for (int sig : options.ignored) ::signal(sig, SIG_IGN);
    if (options.file_size_limit >= 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
      // program. The limit also holds for its redirected stdout and stderr files.
      const rlimit limit{static_cast<rlim_t>(options.file_size_limit),
                         static_cast<rlim_t>(options.file_size_limit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The signal mask survives fork and exec, so a signal blocked in the test process would stay
    // blocked in the program.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    std::vector<char*> argv;
    std::string program = KIV_PROGRAM;
    argv.push_back(program.data());
    // execv wants writable strings. The copy is complete before pointers into it are taken.
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  // The parent must drop its writing end, or wait() would not see the end of the stream. For
  // close_stdout the reading end goes too, unless stdout_pipe is set as well.
  if (options.close_stdout || options.stdout_pipe) {
    ::close(pipe_fds[1]);
    if (options.stdout_pipe)
      io_->out_pipe = pipe_fds[0];
    else
      ::close(pipe_fds[0]);
  }
}

// A program not waited for is killed and reaped before io_ removes the folder it writes into.
Running::~Running() {
  if (!waited_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (io_->out_pipe >= 0) ::close(io_->out_pipe);
}

// Call it before wait(): once the child is reaped, its pid may belong to another process.
void Running::signal(int sig) const { ::kill(pid_, sig); }

Outcome Running::wait() {
  Outcome r;
  // The pipe is emptied before waitpid, since a program blocked on a full pipe would not exit.
  if (io_->out_pipe >= 0) {
    char buf[65536];
    ssize_t n;
    while ((n = ::read(io_->out_pipe, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
      if (n > 0) r.out.append(buf, static_cast<std::size_t>(n));
    ::close(io_->out_pipe);
    io_->out_pipe = -1;
  }
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  waited_ = true;
  // A death by SIGKILL (9) reads as 137.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (r.out.empty()) r.out = read_file(io_->dir / "stdout");
  r.err = read_file(io_->dir / "stderr");
  return r;
}

Outcome run_kiv(const std::vector<std::string>& args, const RunOptions& options) {
  return Running(args, options).wait();
}

// A folder that does not exist yet counts as holding nothing, so the wait goes on.
bool wait_for_entry(const std::filesystem::path& dir, const std::string& prefix, int count) {
  for (int tries = 0; tries < 60000; ++tries) {
    int found = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
      if (e.path().filename().string().rfind(prefix, 0) == 0) ++found;
    if (found >= count) return true;
    ::usleep(1000);
  }
  return false;
}

WavFeed::WavFeed(const std::filesystem::path& path, int sample_rate, std::uint32_t frames)
    : path_(path), sample_rate_(sample_rate), frames_(frames) {
  if (::mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("mkfifo");
}

WavFeed::~WavFeed() { close(); }

void WavFeed::start() {
  ::signal(SIGPIPE, SIG_IGN);  // a reader that has gone makes write() fail instead
  // Blocks until a reader opens the FIFO, so the program must be started first.
  fd_ = ::open(path_.c_str(), O_WRONLY);
  if (fd_ < 0) throw std::runtime_error("cannot open the FIFO");
  const auto le = [](std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  // Two bytes a frame: 1000 frames give 2000 data bytes and a RIFF size of 2036, stored low byte
  // first as F4 07 00 00.
  const std::uint32_t data = frames_ * 2;
  std::string h = "RIFF";
  le(h, 36 + data, 4);
  h += "WAVEfmt ";
  le(h, 16, 4);
  le(h, 1, 2);  // PCM
  le(h, 1, 2);  // mono
  le(h, static_cast<std::uint32_t>(sample_rate_), 4);
  le(h, static_cast<std::uint32_t>(sample_rate_) * 2, 4);
  le(h, 2, 2);
  le(h, 16, 2);
  h += "data";
  le(h, data, 4);
  if (::write(fd_, h.data(), h.size()) != static_cast<ssize_t>(h.size()))
    throw std::runtime_error("cannot write the FIFO");
}

// written_ runs on between calls, so the tone has no phase jump at block borders.
bool WavFeed::write(std::uint32_t frames) {
  std::string block;
  for (std::uint32_t i = 0; i < frames; ++i, ++written_) {
    const auto v =
        static_cast<std::int16_t>(8000.0 * std::sin(2.0 * std::numbers::pi * 440.0 *
                                                    static_cast<double>(written_) / sample_rate_));
    block += static_cast<char>(v & 0xff);
    block += static_cast<char>((v >> 8) & 0xff);
  }
  // A pipe may take part of a block. When the reader has gone, write fails because start() ignored
  // SIGPIPE, and the result is false.
  std::size_t done = 0;
  while (done < block.size()) {
    const ssize_t n = ::write(fd_, block.data() + done, block.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Resetting fd_ makes a second call, such as the destructor's, do nothing.
void WavFeed::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kiv-test-XXXXXX").string();
  // mkdtemp fills in the X's in place, so pattern then holds the real name.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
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
  // Counts whole frames, so samples.size() is divided by the channels; an incomplete last frame is
  // left out.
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

// An unknown column or a row out of range throws. Text that is no number reads as 0, but "nan"
// reads as NaN, like an empty cell.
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
  // Just the piece after the final newline goes; a blank line elsewhere stays as a row with one
  // empty cell.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (lines.empty()) return t;
  t.columns = split(lines[0], ',');
  for (std::size_t i = 1; i < lines.size(); ++i) t.rows.push_back(split(lines[i], ','));
  return t;
}

}  // namespace kiv::test
