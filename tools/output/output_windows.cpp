// Outputs on Windows: the counterparts of output.cpp, which is written for
// POSIX systems. A file is written under a temporary name in its own folder
// and moved onto its name when complete (standard output is made binary by
// install_signal_handlers(), tools/process_windows.cpp).
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "tools/failure.h"
#include "tools/output/output.h"
#include "tools/process.h"

namespace kiv::tool::output {

namespace fs = std::filesystem;

namespace {

std::string why() { return std::strerror(errno); }

// A bare name such as "a.txt" has no parent path, so "." stands in; an empty path would fail the
// is_directory test below.
fs::path folder_of(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

TemporaryFiles& temporary_files() {
  static TemporaryFiles how;
  return how;
}

}  // namespace

// Files without a name are a Linux matter: here every file has a name.
void set_temporary_files(TemporaryFiles how) { temporary_files() = std::move(how); }

// An early check only: another program can still create the file before commit(), whose move then
// refuses to replace it unless force is set.
void check_can_create(const fs::path& path, bool force) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) throw Failure(kCantCreate, path.string() + ": is a directory");
  if (!force && fs::exists(path, ec))
    throw Failure(kCantCreate, path.string() + ": exists already (use --force to overwrite it)");
  if (!fs::is_directory(folder_of(path), ec))
    throw Failure(kCantCreate,
                  path.string() + ": the folder " + folder_of(path).string() + " does not exist");
}

PendingFile::PendingFile(const fs::path& path, bool force)
    : path_(path), target_(path), force_(force) {
  check_can_create(path, force);
  unsigned seed =
      static_cast<unsigned>(GetTickCount()) ^ static_cast<unsigned>(GetCurrentProcessId());
  // Only a name already in use earns another try; any other error ends the loop, since a new name
  // would not help.
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    std::string name = temporary_files().prefix;
    for (int i = 0; i < 6; ++i) {
      seed = seed * 1103515245u + 12345u;
      // The low bits of this generator repeat quickly, so the upper 16 choose the letter: a seed
      // of 54236 * 65536 gives 54236 % 36 = 20, "u".
      name += "abcdefghijklmnopqrstuvwxyz0123456789"[(seed >> 16) % 36];
    }
    temp_ = (folder_of(path) / name).string();
    // _O_EXCL, not the seed, guarantees that no existing file is opened; _O_NOINHERIT keeps child
    // processes from holding the file open and blocking the move.
    fd_ = ::_wopen(fs::path(temp_).c_str(),
                   _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) throw Failure(kCantCreate, path.string() + ": cannot be created: " + why());
  slot_ = register_temp(fs::path(temp_).wstring());
}

// The descriptor is closed before the unlink because Windows does not delete a file the C runtime
// holds open.
PendingFile::~PendingFile() {
  if (fd_ >= 0) ::_close(fd_);
  if (!committed_) ::_wunlink(fs::path(temp_).c_str());
  release_temp(slot_);
}

// Ownership passes to the caller: with fd_ at -1, neither commit() nor the destructor closes it
// again.
int PendingFile::take_fd() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

fs::path PendingFile::folder() const { return folder_of(target_); }

void PendingFile::commit() {
  if (fd_ >= 0) {
    const int fd = fd_;
    // Cleared before the close, so that the destructor does not repeat a close that failed.
    fd_ = -1;
    if (::_close(fd) != 0) throw Failure(kIoError, "cannot write " + path_.string() + ": " + why());
  }
  if (!MoveFileExW(fs::path(temp_).c_str(), target_.c_str(),
                   force_ ? MOVEFILE_REPLACE_EXISTING : 0)) {
    // Read at once, before building the message can change it.
    const DWORD code = GetLastError();
    if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS)
      throw Failure(kCantCreate, path_.string() + ": exists already (use --force to overwrite it)");
    throw Failure(kCantCreate,
                  path_.string() + ": cannot be created: error " + std::to_string(code));
  }
  // Set only after the move, so that any failure above leaves the temporary file to the
  // destructor.
  committed_ = true;
}

std::unique_ptr<Output> Output::to_file(const fs::path& path, bool force) {
  std::unique_ptr<Output> out(new Output());
  out->name_ = path.string();
  out->pending_ = std::make_unique<PendingFile>(path, force);
  out->stream_ = ::_fdopen(out->pending_->take_fd(), "wb");
  if (!out->stream_) throw Failure(kCantCreate, out->name_ + ": cannot be created: " + why());
  return out;
}

std::unique_ptr<Output> Output::to_stdout() {
  std::unique_ptr<Output> out(new Output());
  out->name_ = "standard output";
  out->stream_ = stdout;
  return out;
}

// This body runs before pending_ is destroyed, so the stream is closed by the time the temporary
// file is unlinked.
Output::~Output() {
  if (stream_ && stream_ != stdout) std::fclose(stream_);
}

void Output::fail() {
  // Windows can report a write to a closed pipe as EINVAL instead of EPIPE.
  if (errno == EPIPE || errno == EINVAL)
    throw Failure(kIoError, name_ + " was closed before the output was complete");
  throw Failure(kIoError, "cannot write " + name_ + ": " + why());
}

void Output::write(std::string_view text) {
  if (text.empty()) return;
  // Cleared so that fail() cannot report an older error.
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size()) fail();
}

void Output::commit() {
  errno = 0;
  if (std::fflush(stream_) != 0 || std::ferror(stream_)) fail();
  if (!pending_) return;
  // The stream must be closed before the move, and emptying stream_ first keeps the destructor
  // from closing it twice.
  std::FILE* s = std::exchange(stream_, nullptr);
  if (s != stdout && std::fclose(s) != 0) fail();
  pending_->commit();
}

}  // namespace kiv::tool::output
