/*
 * Splits the bytes of standard input into lines and reads tokens as numbers. Lines are served from
 * a buffer, and more is read only when it holds no complete line, so a line may span several
 * reads.
 */
#include "tools/cli/stdin_lines.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/failure.h"
#include "tools/output/numbers.h"
#include "tools/text.h"

namespace kiv::tool::cli {

std::optional<double> number_of_token(std::string_view token, const std::string& where) {
  const output::ReadNumber r = output::read_number(token);
  if (r.kind == output::ReadNumber::Kind::kTooLarge)
    throw Failure(
        kBadData,
        where + "\"" + cut(token) +
            "\" is a number too large for a double (which holds at most 1.7976931348623157e308)");
  if (r.kind == output::ReadNumber::Kind::kNone) return std::nullopt;
  return r.value;
}

bool StdinLines::next(std::string& line) {
  for (;;) {
    const std::size_t end = buffer_.find('\n', start_);
    if (end != std::string::npos) {
      // A line may end in \r\n, as text files written on Windows do.
      const std::size_t length = end > start_ && buffer_[end - 1] == '\r' ? end - 1 : end;
      line.assign(buffer_, start_, length - start_);
      start_ = end + 1;
      return true;
    }
    if (ended_) {
      if (start_ >= buffer_.size()) return false;
      line.assign(buffer_, start_, std::string::npos);  // a last line without its end
      start_ = buffer_.size();
      return true;
    }
    // Drops the lines already served and keeps the unfinished one at the front, so the buffer does
    // not grow with the whole input.
    buffer_.erase(0, start_);
    start_ = 0;
    char chunk[65536];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n < 0) {
      // A signal interrupted the read before any byte came; the loop tries again.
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
