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
// leading sign, "nan", "inf" and "-inf" (in any case). Nothing else. A
// number too small to be told from zero (1e-400) is zero of its sign; one
// too large for a double (1e400, 400 digits) is told apart from a token
// that is no number.
struct ReadNumber {
  enum class Kind { kNumber, kTooLarge, kNone };
  Kind kind = Kind::kNone;
  double value = 0.0;
};
ReadNumber read_number(std::string_view token);
// The same, none for a number too large.
std::optional<double> parse_number(std::string_view token);
// Reads a whole token as a 64-bit integer ("12", "-3", "+4").
std::optional<long long> parse_integer(std::string_view token);

}  // namespace kiv::tool::output
