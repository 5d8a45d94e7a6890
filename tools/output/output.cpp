#include "tools/output/output.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "tools/failure.h"
#include "tools/process.h"

namespace kiv::tool::output {

namespace fs = std::filesystem;

namespace {

std::string why() { return std::strerror(errno); }

// What a path names once symbolic links are followed.
enum class Kind { kMissing, kRegular, kDirectory, kSpecial };

Kind kind_of(const fs::path& path) {
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (!fs::exists(status)) {
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
      throw Failure(kCantCreate, path.string() + ": cannot be reached: " + ec.message());
    return Kind::kMissing;
  }
  if (fs::is_directory(status)) return Kind::kDirectory;
  if (fs::is_regular_file(status)) return Kind::kRegular;
  // A device or a pipe (/dev/null, /dev/stdout, a FIFO, the terminal).
  return Kind::kSpecial;
}

bool is_link(const fs::path& path) {
  std::error_code ec;
  return fs::is_symlink(fs::symlink_status(path, ec));
}

fs::path folder_of(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

TemporaryFiles& temporary_files() {
  static TemporaryFiles how;
  return how;
}

// The name through which a file without a name can be linked into a folder
// (linkat with AT_EMPTY_PATH needs a privilege; this needs /proc).
std::string fd_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A file with no name in the folder, linked in when it is complete: it
// vanishes with the process, however the process ends. -1 where the file
// system or the system cannot make one.
int open_nameless(const fs::path& folder) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666 & ~mask);
  if (fd < 0) return -1;
  if (::access(fd_path(fd).c_str(), F_OK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

void set_temporary_files(TemporaryFiles how) { temporary_files() = std::move(how); }

void check_can_create(const fs::path& path, bool force) {
  const Kind kind = kind_of(path);
  if (kind == Kind::kDirectory) throw Failure(kCantCreate, path.string() + ": is a directory");
  if (kind == Kind::kSpecial) return;
  if (kind == Kind::kMissing && is_link(path))
    throw Failure(kCantCreate,
                  path.string() + ": is a symbolic link to a file that does not exist");
  if (!force && kind == Kind::kRegular)
    throw Failure(kCantCreate, path.string() + ": exists already (use --force to overwrite it)");
  const auto dir = folder_of(path);
  const Kind dir_kind = kind_of(dir);
  if (dir_kind != Kind::kDirectory)
    throw Failure(kCantCreate, path.string() + ": the folder " + dir.string() + " does not exist");
}

void check_not_an_input(const fs::path& output, const std::vector<fs::path>& inputs) {
  struct stat out {};
  if (::stat(output.c_str(), &out) != 0 || !S_ISREG(out.st_mode)) return;
  for (const fs::path& input : inputs) {
    struct stat in {};
    if (::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
      throw Failure(kCantCreate, output.string() + ": is the input " + input.string() +
                                     ", which an output never replaces");
  }
}

PendingFile::PendingFile(const fs::path& path, bool force) : path_(path), force_(force) {
  check_can_create(path, force);
  if (kind_of(path) == Kind::kSpecial) {
    // Written in place: it cannot be replaced by a renamed file, and there
    // is nothing to keep.
    direct_ = true;
    temp_ = path.string();
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) throw Failure(kCantCreate, temp_ + ": cannot be opened: " + why());
    return;
  }
  // A link to a file: the file is replaced, in its own folder; the link
  // stays as it is.
  target_ = path;
  if (is_link(path)) {
    std::error_code ec;
    target_ = fs::canonical(path, ec);
    if (ec) throw Failure(kCantCreate, path.string() + ": cannot follow the link: " + ec.message());
  }
  if (temporary_files().nameless) fd_ = open_nameless(folder_of(target_));
  if (fd_ >= 0) {
    nameless_ = true;
    return;
  }
  // A short name, so that any legal name of the output leaves room for it.
  std::string pattern = (folder_of(target_) / (temporary_files().prefix + "XXXXXX")).string();
  {
    // A signal between the making and the listing would leave the file.
    const SignalsHeld held;
    fd_ = ::mkstemp(pattern.data());
    if (fd_ >= 0) slot_ = register_temp(pattern);
  }
  if (fd_ < 0) throw Failure(kCantCreate, path.string() + ": cannot be created: " + why());
  temp_ = pattern;
}

PendingFile::~PendingFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !direct_ && !nameless_) ::unlink(temp_.c_str());
  release_temp(slot_);
}

int PendingFile::take_fd() {
  // A file without a name keeps a descriptor of its own, to be linked in.
  if (nameless_) {
    const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) throw Failure(kCantCreate, path_.string() + ": cannot be created: " + why());
    return fd;
  }
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void PendingFile::link_nameless() {
  const std::string from = fd_path(fd_);
  if (!force_) {
    // Linked onto the name itself, which must still be free.
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0) return;
    if (errno == EEXIST)
      throw Failure(kCantCreate, path_.string() + ": exists already (use --force to overwrite it)");
    throw Failure(kCantCreate, path_.string() + ": cannot be created: " + why());
  }
  // Linked under a temporary name, then renamed onto the name; a signal in
  // between is held back until the temporary name is listed for removal.
  const SignalsHeld held;
  for (int attempt = 0;; ++attempt) {
    std::string pattern = (folder_of(target_) / (temporary_files().prefix + "XXXXXX")).string();
    const int reserved = ::mkstemp(pattern.data());
    if (reserved < 0) throw Failure(kCantCreate, path_.string() + ": cannot be created: " + why());
    ::close(reserved);
    ::unlink(pattern.c_str());
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, pattern.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST && attempt < 100) continue;  // taken meanwhile by another writer
      throw Failure(kCantCreate, path_.string() + ": cannot be created: " + why());
    }
    const int slot = register_temp(pattern);
    const int renamed = ::rename(pattern.c_str(), target_.c_str());
    const int error = errno;
    if (renamed != 0) ::unlink(pattern.c_str());
    release_temp(slot);
    if (renamed != 0) {
      errno = error;
      throw Failure(kCantCreate, path_.string() + ": cannot be created: " + why());
    }
    return;
  }
}

fs::path PendingFile::folder() const { return direct_ ? fs::path() : folder_of(target_); }

void PendingFile::commit() {
  if (nameless_) {
    link_nameless();
    ::close(fd_);
    fd_ = -1;
    committed_ = true;
    return;
  }
  if (fd_ >= 0) {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw Failure(kIoError, "cannot write " + path_.string() + ": " + why());
  }
  if (direct_) {
    committed_ = true;
    return;
  }
  // The temporary file was made with mode 0600: give it the usual mode.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(temp_.c_str(), 0666 & ~mask);
  const unsigned flags = force_ ? 0 : RENAME_NOREPLACE;
  if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), flags) != 0) {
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
  out->use_buffer();
  return out;
}

std::unique_ptr<Output> Output::to_stdout() {
  std::unique_ptr<Output> out(new Output());
  out->name_ = "standard output";
  out->stream_ = stdout;
  if (!::isatty(STDOUT_FILENO)) out->use_buffer();
  return out;
}

// glibc's setvbuf keeps its own 4 KiB buffer when given none: the buffer is
// ours. Standard output gets one for the process, before anything is
// written to it, and keeps it.
void Output::use_buffer() {
  if (stream_ == stdout) {
    static char* const stdout_buffer = [] {
      char* b = new char[kOutputBuffer];
      std::setvbuf(stdout, b, _IOFBF, kOutputBuffer);
      return b;
    }();
    (void)stdout_buffer;
    return;
  }
  buffer_.reset(new char[kOutputBuffer]);
  std::setvbuf(stream_, buffer_.get(), _IOFBF, kOutputBuffer);
}

std::FILE* Output::scratch() const {
  fs::path dir = pending_ ? pending_->folder() : fs::path();
  if (dir.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    dir = tmp && *tmp ? fs::path(tmp) : fs::path("/tmp");
  }
  std::string pattern = (dir / ".kiv-XXXXXX").string();
  int fd = -1;
  {
    const SignalsHeld held;  // until it is unlinked
    fd = ::mkstemp(pattern.data());
    if (fd >= 0) ::unlink(pattern.c_str());
  }
  if (fd < 0)
    throw Failure(kCantCreate, "cannot make a scratch file in " + dir.string() + ": " + why());
  std::FILE* f = ::fdopen(fd, "w+");
  if (!f) {
    ::close(fd);
    throw Failure(kCantCreate, "cannot make a scratch file in " + dir.string() + ": " + why());
  }
  return f;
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
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size()) fail();
}

void Output::commit() {
  errno = 0;
  if (std::fflush(stream_) != 0 || std::ferror(stream_)) fail();
  if (!pending_) return;
  if (stream_ != stdout) {
    std::FILE* s = stream_;
    stream_ = nullptr;
    if (std::fclose(s) != 0) {
      stream_ = nullptr;
      fail();
    }
  }
  pending_->commit();
}

}  // namespace kiv::tool::output
