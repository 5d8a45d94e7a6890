#include "tools/cli/stdin_lines.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/failure.h"

namespace kiv::tool::cli {

bool StdinLines::next(std::string& line) {
  for (;;) {
    const std::size_t end = buffer_.find('\n', start_);
    if (end != std::string::npos) {
      line.assign(buffer_, start_, end - start_);
      start_ = end + 1;
      return true;
    }
    if (ended_) {
      if (start_ >= buffer_.size()) return false;
      line.assign(buffer_, start_, std::string::npos);  // a last line without its end
      start_ = buffer_.size();
      return true;
    }
    buffer_.erase(0, start_);
    start_ = 0;
    char chunk[65536];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw Failure(kIoError,
                    std::string("reading standard input failed: ") + std::strerror(errno));
    }
    if (n == 0)
      ended_ = true;
    else
      buffer_.append(chunk, static_cast<std::size_t>(n));
  }
}

}  // namespace kiv::tool::cli
