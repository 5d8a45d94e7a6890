// Numbers as the program reads and prints them: the shortest text that
// reads back to the same double, and a token read as a number.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kiv::tool::output {

// Appends the shortest form of v that reads back to the same double;
// "nan", "inf" and "-inf" for the others.
void append_number(std::string& out, double v);
std::string number_text(double v);
// The longest such text: "-2.2250738585072014e-308".
inline constexpr std::size_t kMaxNumberText = 24;
// Writes the text of append_number at p and returns its end. It may write
// past the end of the text: p has room for kNumberRoom bytes.
inline constexpr std::size_t kNumberRoom = 40;
char* write_number(char* p, double v);

// Reads a whole token as a double: decimal or exponent forms, an optional
// leading sign, "nan", "inf" and "-inf" (in any case). Nothing else.
std::optional<double> parse_number(std::string_view token);
// Reads a whole token as a 64-bit integer ("12", "-3", "+4").
std::optional<long long> parse_integer(std::string_view token);

}  // namespace kiv::tool::output
