// Text from outside the program (file names, box text) made safe where it
// goes: valid UTF-8 for JSON and the picture, and no control characters
// or escape sequences on the terminal.
#pragma once

#include <string>
#include <string_view>

namespace kiv::tool::output {

// The text with every byte that is not part of a valid UTF-8 sequence
// replaced by U+FFFD.
std::string valid_utf8(std::string_view text);

// The text with control characters (C0, DEL and, in UTF-8, C1) written as
// \xHH (\u00HH for C1), so that it cannot move the cursor or change the
// terminal.
std::string escape_controls(std::string_view text);

// Writes "kiv: TEXT" as one line on stderr, its control characters escaped.
void say(std::string_view text);

}  // namespace kiv::tool::output
