// Lines of standard input for kiv frames and kiv send, read straight from
// the descriptor as bytes (on Windows too): a read that fails (standard
// input is a directory, or closed) is an I/O error, not the end of the
// input. A line ends at \n or \r\n.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kiv::tool::cli {

// A token of kiv frames or kiv send read as a number: none when it is no
// number. A number too large for a double fails (bad data), the token
// named after where ("line 3: "); one too small to be told from zero is
// zero.
std::optional<double> number_of_token(std::string_view token, const std::string& where);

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
