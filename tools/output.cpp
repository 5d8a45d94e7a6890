/*
 * Writes a text output so that its final name shows up only after the data has been flushed and
 * closed without error. Output buffers text in a stdio stream; for a file, that stream takes over
 * the descriptor opened by a PendingFile, which keeps the names and does the rename.
 * Output::commit must come last: without it the destructors close the stream and unlink the
 * temporary file. A fixed table of paths, shared by the whole process, lets the signal handler and
 * remove_pending_files find the files still unfinished.
 */
#include "output.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "failure.h"

namespace kiv::tool {

namespace {

// Temporary files a signal may have to remove; plain arrays so that the
// handler only reads memory and calls unlink.
constexpr int kSlots = 8;
constexpr std::size_t kPathMax = 4096;
char g_paths[kSlots][kPathMax];
std::atomic<bool> g_used[kSlots];

// Returns the slot taken, or -1 when the path with its final null does not fit in kPathMax bytes
// or all 8 slots are in use. With -1 the file is still written, but only its PendingFile removes
// it.
int register_temp(const std::string& path) {
  if (path.size() >= kPathMax) return -1;
  for (int i = 0; i < kSlots; ++i) {
    bool expected = false;
    // The exchange claims the slot atomically, so two threads cannot both get it.
    if (!g_used[i].load() && g_used[i].compare_exchange_strong(expected, true)) {
      std::memcpy(g_paths[i], path.c_str(), path.size() + 1);
      return i;
    }
  }
  return -1;
}

void release_temp(int slot) {
  if (slot >= 0) g_used[slot].store(false);
}

// Restoring the default action and raising the signal again lets the parent process see an end by
// that signal, not a normal exit.
extern "C" void remove_temps_and_exit(int sig) {
  for (int i = 0; i < kSlots; ++i)
    if (g_used[i].load()) ::unlink(g_paths[i]);
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

std::string why() { return std::strerror(errno); }

}  // namespace

void remove_pending_files() {
  for (int i = 0; i < kSlots; ++i)
    if (g_used[i].load()) ::unlink(g_paths[i]);
}

void install_signal_handlers() {
  ::signal(SIGPIPE, SIG_IGN);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::signal(sig, remove_temps_and_exit);
}

namespace {

// A device or a pipe (/dev/null, /dev/stdout, a FIFO) is written in place:
// it cannot be replaced by a renamed file, and there is nothing to keep.
bool is_special(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // A missing path is not special, so it goes on to the ordinary file checks.
  return !ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
         !std::filesystem::is_directory(status);
}

}  // namespace

void check_can_create(const std::filesystem::path& path, bool force) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec))
    throw Failure(kCantCreate, path.string() + ": is a directory");
  if (is_special(path)) return;
  if (!force && std::filesystem::exists(path, ec))
    throw Failure(kCantCreate, path.string() + ": exists already (use --force to overwrite it)");
  // A bare name such as "a.txt" has no parent path and belongs to the current folder.
  const auto dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  if (!std::filesystem::is_directory(dir, ec))
    throw Failure(kCantCreate, path.string() + ": the folder " + dir.string() + " does not exist");
}

PendingFile::PendingFile(const std::filesystem::path& path, bool force)
    : path_(path), force_(force) {
  check_can_create(path, force);
  if (is_special(path)) {
    direct_ = true;
    temp_ = path.string();
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) throw Failure(kCantCreate, temp_ + ": cannot be opened: " + why());
    return;
  }
  const auto dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  // For "out/a.txt" this gives "out/.a.txt.kiv-XXXXXX"; mkstemp replaces the X's in place. Sharing
  // the folder matters because a rename cannot cross file systems.
  std::string pattern = (dir / ("." + path.filename().string() + ".kiv-XXXXXX")).string();
  fd_ = ::mkstemp(pattern.data());
  if (fd_ < 0) throw Failure(kCantCreate, path.string() + ": cannot be created: " + why());
  temp_ = pattern;
  slot_ = register_temp(temp_);
}

PendingFile::~PendingFile() {
  if (fd_ >= 0) ::close(fd_);
  // Unlinked before the slot is released, so a signal in between still finds the path.
  if (!committed_ && !direct_) ::unlink(temp_.c_str());
  release_temp(slot_);
}

// The caller then owns the descriptor, and neither commit nor the destructor closes it.
int PendingFile::take_fd() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void PendingFile::commit() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (direct_) {
    committed_ = true;
    return;
  }
  // The temporary file was made with mode 0600: give it the usual mode.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(temp_.c_str(), 0666 & ~mask);
  // Without force the kernel itself refuses to replace a file, even one created since the
  // constructor's check.
  const unsigned flags = force_ ? 0 : RENAME_NOREPLACE;
  if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, path_.c_str(), flags) != 0) {
    if (errno == EEXIST)
      throw Failure(kCantCreate, path_.string() + ": exists already (use --force to overwrite it)");
    throw Failure(kCantCreate, path_.string() + ": cannot be created: " + why());
  }
  committed_ = true;
}

std::unique_ptr<Output> Output::to_file(const std::filesystem::path& path, bool force) {
  std::unique_ptr<Output> out(new Output());
  out->name_ = path.string();
  out->pending_ = std::make_unique<PendingFile>(path, force);
  out->stream_ = ::fdopen(out->pending_->take_fd(), "w");
  if (!out->stream_) throw Failure(kCantCreate, out->name_ + ": cannot be created: " + why());
  return out;
}

std::unique_ptr<Output> Output::to_stdout() {
  std::unique_ptr<Output> out(new Output());
  out->name_ = "standard output";
  out->stream_ = stdout;
  return out;
}

Output::~Output() {
  if (stream_ && stream_ != stdout) std::fclose(stream_);
}

void Output::fail() {
  if (errno == EPIPE) throw Failure(kIoError, name_ + " was closed before the output was complete");
  throw Failure(kIoError, "cannot write " + name_ + ": " + why());
}

void Output::write(std::string_view text) {
  if (text.empty()) return;
  // Cleared so that fail does not report an error left by an earlier call.
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size()) fail();
}

void Output::commit() {
  errno = 0;
  // Buffered text may fail only here; ferror also catches an earlier failure.
  if (std::fflush(stream_) != 0 || std::ferror(stream_)) fail();
  if (!pending_) return;
  if (stream_ != stdout) {
    std::FILE* s = stream_;
    // Cleared first because fclose ends the stream even when it fails, and the destructor must not
    // close it again.
    stream_ = nullptr;
    if (std::fclose(s) != 0) {
      stream_ = nullptr;
      fail();
    }
  }
  pending_->commit();
}

}  // namespace kiv::tool
