// Outputs that appear whole or not at all: a file is written under a
// temporary name in its own folder and renamed when it is complete; an
// existing file is kept unless overwriting was asked for. A symbolic link
// to a file is followed and the file replaced, never the link; a device or
// a pipe is written in place. Standard output is checked for write errors,
// a closed pipe included.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::tool::output {

// How files being written are made. The program's way: under a temporary
// name ".kiv-XXXXXX", which its signal handlers remove. A caller without
// those handlers (the Python module) asks for files without a name where
// the file system can make them, and for names of its own otherwise, so
// that the corpus runner can tell its temporary files from those of
// another writer in the same folder.
struct TemporaryFiles {
  std::string prefix = ".kiv-";  // "." and a word; six random characters follow
  bool nameless = false;
};
void set_temporary_files(TemporaryFiles how);

// Fails (output cannot be created) when the path exists and force is not
// set, or when its folder does not exist.
void check_can_create(const std::filesystem::path& path, bool force);

// Fails (output cannot be created), whatever force says, when the output
// is one of the inputs: the same file by device and inode once links are
// followed, under whatever name. A device or a pipe is written in place and
// replaces nothing.
void check_not_an_input(const std::filesystem::path& output,
                        const std::vector<std::filesystem::path>& inputs);

// A temporary file next to the final path, renamed onto it by commit().
// Removed by the destructor if it was not committed. With
// TemporaryFiles::nameless, where the file system can, the file has no name
// until commit() links it in, so that it vanishes with the process however
// the process ends (even by kill -9). A device or a pipe is written in
// place instead.
class PendingFile {
 public:
  PendingFile(const std::filesystem::path& path, bool force);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  const std::string& temp_path() const { return temp_; }
  // Takes the open descriptor of the temporary file (-1 once taken).
  int take_fd();
  void commit();
  // The folder the file is made in; empty for a device or a pipe.
  std::filesystem::path folder() const;

 private:
  std::filesystem::path path_;
  std::filesystem::path target_;  // the file replaced: path_, or where its link leads
  std::string temp_;
  int fd_ = -1;
  int slot_ = -1;
  bool force_ = false;
  bool direct_ = false;    // a device or pipe, written in place
  bool nameless_ = false;  // made without a name (O_TMPFILE), linked in by commit()
  bool committed_ = false;
  void link_nameless();
};

// A text output: a file (through a PendingFile) or standard output.
// Both are written through a buffer of kOutputBuffer bytes (standard output
// only when it is not a terminal, which keeps its line buffering).
inline constexpr std::size_t kOutputBuffer = std::size_t{1} << 20;

class Output {
 public:
  static std::unique_ptr<Output> to_file(const std::filesystem::path& path, bool force);
  static std::unique_ptr<Output> to_stdout();
  ~Output();

  const std::string& name() const { return name_; }
  // Throws Failure (I/O error) when the text cannot be written.
  void write(std::string_view text);
  // Flushes and, for a file, renames it into place.
  void commit();
  // A scratch file for what waits until the output can be written: made
  // beside the output file, or in $TMPDIR (else /tmp) for standard output
  // or a device, and unlinked at once. Throws Failure when it cannot be made.
  std::FILE* scratch() const;

 private:
  Output() = default;
  void use_buffer();
  void fail();
  std::string name_;
  std::unique_ptr<char[]> buffer_;  // the stream's buffer, kOutputBuffer bytes
  std::FILE* stream_ = nullptr;
  std::unique_ptr<PendingFile> pending_;
};

}  // namespace kiv::tool::output
