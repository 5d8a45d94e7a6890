// Lines of standard input for kiv frames and kiv send, read straight from
// the descriptor: a read that fails (standard input is a directory, or
// closed) is an I/O error, not the end of the input.
#pragma once

#include <string>

namespace kiv::tool::cli {

class StdinLines {
 public:
  // The next line without its end; false at the end of the input. Throws
  // Failure (I/O error) when reading fails.
  bool next(std::string& line);

 private:
  std::string buffer_;
  std::size_t start_ = 0;
  bool ended_ = false;
};

}  // namespace kiv::tool::cli
