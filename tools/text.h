// Text from outside the program (file names, box text) made safe where it
// goes: valid UTF-8 for JSON and the picture, and no control characters
// or escape sequences on the terminal; and lines split into tokens.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kiv::tool {

// The text with every byte that is not part of a valid UTF-8 sequence
// replaced by U+FFFD.
std::string valid_utf8(std::string_view text);

// The text with control characters (C0, DEL and, in UTF-8, C1) written as
// \xHH (\u00HH for C1), so that it cannot move the cursor or change the
// terminal.
std::string escape_controls(std::string_view text);

// Text from outside echoed in a message: at most `most` bytes of it (cut
// where no UTF-8 sequence is split), then "..." and its whole length.
inline constexpr std::size_t kMostEchoed = 40;
std::string cut(std::string_view text, std::size_t most = kMostEchoed);

// Writes "kiv: TEXT" as one line on stderr, its control characters escaped.
void say(std::string_view text);

// Splits a line into tokens at spaces, tabs and (when commas is set) commas.
std::vector<std::string_view> split_tokens(std::string_view line, bool commas);

}  // namespace kiv::tool
