#include "numbers.h"

#ifdef KIV_DRAGONBOX
// Dragonbox, from the header-only build of fmt.
#include <fmt/format.h>
#endif

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace kiv::tool {

#ifdef KIV_DRAGONBOX
namespace {

// Eight decimal digits of x < 10^8 as ASCII, the first digit in the lowest
// byte: halves of four digits, quarters of two, then single digits, each
// step dividing all its lanes by a multiply and a shift at once.
std::uint64_t eight_digits(std::uint64_t x) {
  const std::uint64_t halves = x / 10000 | (x % 10000) << 32;
  const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007F;
  const std::uint64_t quarters = hundreds | (halves - 100 * hundreds) << 16;
  const std::uint64_t tens = ((quarters * 103) >> 10) & 0x000F000F000F000F;
  return (tens | (quarters - 10 * tens) << 8) | 0x3030303030303030;
}

constexpr std::uint64_t kPow10[] = {1,
                                    10,
                                    100,
                                    1000,
                                    10000,
                                    100000,
                                    1000000,
                                    10000000,
                                    100000000,
                                    1000000000,
                                    10000000000,
                                    100000000000,
                                    1000000000000,
                                    10000000000000,
                                    100000000000000,
                                    1000000000000000,
                                    10000000000000000,
                                    100000000000000000};

// The digits of 0 < u < 10^17 at the end of the 17 bytes of digits, padded
// with zeros before them; their count.
int digits_of(std::uint64_t u, char* digits) {
  digits[0] = static_cast<char>('0' + u / 10000000000000000);
  const std::uint64_t rest = u % 10000000000000000;
  const std::uint64_t high = eight_digits(rest / 100000000), low = eight_digits(rest % 100000000);
  std::memcpy(digits + 1, &high, 8);
  std::memcpy(digits + 9, &low, 8);
  const int guess = (std::bit_width(u) * 1233) >> 12;
  return guess + (u >= kPow10[guess]);
}

// The shortest digits of a positive finite double (fmt's Dragonbox: the
// same digits as std::to_chars's, found in less time) laid out as
// std::to_chars lays them out: the fixed form unless the exponent form is
// shorter, the exponent with a sign and at least two digits. Null for a
// fixed form without a point (left to std::to_chars, which writes the
// exact value of large ones).
char* write_shortest(char* p, double v) {
  const auto decimal = fmt::detail::dragonbox::to_decimal(v);
  char digits[48] = {};
  const int n = digits_of(decimal.significand, digits);
  const char* const q = digits + 17 - n;
  const int e = decimal.exponent;  // v = digits * 10^e
  const int exponent = n - 1 + e;  // of the exponent form
  const int exponent_length = n + (n > 1) + (exponent <= -100 || exponent >= 100 ? 5 : 4);
  const int fixed_length = e >= 0 ? n + e : n + e > 0 ? n + 1 : 2 - e;
  if (fixed_length <= exponent_length) {
    if (e >= 0) return nullptr;
    if (n + e > 0) {
      // At most 16 digits on either side of the point.
      const int whole = n + e;
      std::memcpy(p, q, 16);
      p[whole] = '.';
      std::memcpy(p + whole + 1, q + whole, 16);
    } else {
      // "0.", at most three zeros, the digits.
      std::memcpy(p, "0.000", 5);
      std::memcpy(p + 2 - e - n, q, 17);
    }
    return p + fixed_length;
  }
  p[0] = q[0];
  p[1] = '.';
  std::memcpy(p + 2, q + 1, 16);
  p += n > 1 ? n + 1 : 1;
  *p++ = 'e';
  *p++ = exponent < 0 ? '-' : '+';
  int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude >= 100) {
    *p++ = static_cast<char>('0' + magnitude / 100);
    magnitude %= 100;
  }
  *p++ = static_cast<char>('0' + magnitude / 10);
  *p++ = static_cast<char>('0' + magnitude % 10);
  return p;
}

}  // namespace
#endif

char* write_number(char* p, double v) {
  // Zero and exact integers below 2^53 are written as the integer's digits,
  // which is what std::to_chars writes as long as that fixed form is not
  // longer than its exponent form: with no more than four trailing zeros
  // (10000 is "10000", 100000 is "1e+05"). Every such integer is a double
  // of its own, so its digits are its shortest form.
  const double magnitude = std::fabs(v);
  if (magnitude < 9007199254740992.0) {
    const auto whole = static_cast<std::uint64_t>(magnitude);
    if (static_cast<double>(whole) == magnitude && (whole == 0 || whole % 100000 != 0)) {
      if (std::signbit(v)) *p++ = '-';
      return std::to_chars(p, p + kMaxNumberText, whole).ptr;
    }
  }
  if (std::isnan(v)) return std::copy_n("nan", 3, p);
  if (std::isinf(v)) return v > 0 ? std::copy_n("inf", 3, p) : std::copy_n("-inf", 4, p);
#ifdef KIV_DRAGONBOX
  char* const start = p;
  if (std::signbit(v)) *p++ = '-';
  if (char* end = write_shortest(p, magnitude)) return end;
  p = start;
#endif
  return std::to_chars(p, p + kMaxNumberText, v).ptr;
}

void append_number(std::string& out, double v) {
  char buf[kNumberRoom];
  out.append(buf, write_number(buf, v));
}

std::string number_text(double v) {
  std::string s;
  append_number(s, v);
  return s;
}

namespace {

bool equals_lower(std::string_view a, std::string_view lower) {
  if (a.size() != lower.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != lower[i]) return false;
  return true;
}

}  // namespace

std::optional<double> parse_number(std::string_view token) {
  if (token.empty()) return std::nullopt;
  bool negative = false;
  std::string_view body = token;
  if (body[0] == '+' || body[0] == '-') {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  if (body.empty()) return std::nullopt;
  if (equals_lower(body, "nan")) return std::numeric_limits<double>::quiet_NaN();
  if (equals_lower(body, "inf") || equals_lower(body, "infinity"))
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
  // Only digits, a point and an exponent: from_chars would also take "0x"
  // forms and words that we do not want as numbers.
  if (!std::isdigit(static_cast<unsigned char>(body[0])) && body[0] != '.') return std::nullopt;
  double v = 0.0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
  if (ec != std::errc() || end != body.data() + body.size()) return std::nullopt;
  return negative ? -v : v;
}

std::optional<long long> parse_integer(std::string_view token) {
  std::string_view body = token;
  if (!body.empty() && body[0] == '+') body.remove_prefix(1);
  if (body.empty() || body[0] == '+') return std::nullopt;
  long long v = 0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
  if (ec != std::errc() || end != body.data() + body.size()) return std::nullopt;
  return v;
}

std::vector<std::string_view> split_tokens(std::string_view line, bool commas) {
  std::vector<std::string_view> tokens;
  auto is_sep = [commas](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' ||
           (commas && c == ',');
  };
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_sep(line[i])) ++i;
    std::size_t j = i;
    while (j < line.size() && !is_sep(line[j])) ++j;
    if (j > i) tokens.push_back(line.substr(i, j - i));
    i = j;
  }
  return tokens;
}

}  // namespace kiv::tool
