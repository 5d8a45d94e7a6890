#include "tools/output/numbers.h"

#include <dragonbox/dragonbox.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace kiv::tool::output {

namespace {

constexpr double kTwo53 = 9007199254740992.0;

// The eight digits of v < 10^8 as text, the first in the lowest byte: v
// split into halves of four digits, quarters of two and digits, all of a
// level at once in one register.
[[gnu::always_inline]] inline std::uint64_t eight_digits(std::uint32_t v) {
  const std::uint32_t high = v / 10000;
  std::uint64_t x = high | (static_cast<std::uint64_t>(v - high * 10000) << 32);
  std::uint64_t tens = ((x * 0x147b) >> 19) & 0x7f0000007fULL;  // / 100 in each half
  x = tens | ((x - 100 * tens) << 16);
  tens = ((x * 0x67) >> 10) & 0xf000f000f000fULL;  // / 10 in each quarter
  x = tens | ((x - 10 * tens) << 8);
  return x + 0x3030303030303030ULL;
}

constexpr std::uint64_t kPowersOfTen[] = {1ULL,
                                          10ULL,
                                          100ULL,
                                          1000ULL,
                                          10000ULL,
                                          100000ULL,
                                          1000000ULL,
                                          10000000ULL,
                                          100000000ULL,
                                          1000000000ULL,
                                          10000000000ULL,
                                          100000000000ULL,
                                          1000000000000ULL,
                                          10000000000000ULL,
                                          100000000000000ULL,
                                          1000000000000000ULL,
                                          10000000000000000ULL,
                                          100000000000000000ULL};

// The number of digits of 0 < s < 10^17.
int digit_count(std::uint64_t s) {
  // The bits times log10(2), rounded down: the count of digits or one less.
  const int below = ((64 - std::countl_zero(s)) * 1233) >> 12;
  return below + (s >= kPowersOfTen[below]);
}

// A finite double that is not an integer: its shortest digits (Dragonbox,
// the closest of the shortest, ties to even, as std::to_chars picks them),
// laid out as std::to_chars lays them out: in fixed form unless the
// exponent form is shorter. With n digits, the first of power e: for e >= 0
// a point among the digits (never longer); for e < 0, "0." and -e - 1
// zeros before the digits, n + 1 - e characters, against n + (n > 1) + 4
// for the exponent form ("1.5e-07") while e > -100. Writes past the end of
// the text, no further than 34 bytes from p.
char* write_fraction(char* p, double v) {
  const double magnitude = std::fabs(v);
  const auto decimal = jkj::dragonbox::to_decimal(
      magnitude, jkj::dragonbox::policy::sign::ignore,
      jkj::dragonbox::policy::trailing_zero::remove,
      jkj::dragonbox::policy::decimal_to_binary_rounding::nearest_to_even,
      jkj::dragonbox::policy::binary_to_decimal_rounding::to_even);
  *p = '-';
  p += v < 0;
  const std::uint64_t s = decimal.significand;  // below 10^17
  const int n = digit_count(s);
  const int e = decimal.exponent + n - 1;
  // The 17 places of s to text[24], then zeros: its n digits end there.
  char text[40];
  const std::uint64_t high = s / 100000000;
  text[7] = static_cast<char>('0' + high / 100000000);
  const std::uint64_t middle = eight_digits(static_cast<std::uint32_t>(high % 100000000));
  const std::uint64_t low = eight_digits(static_cast<std::uint32_t>(s % 100000000));
  std::memcpy(text + 8, &middle, 8);
  std::memcpy(text + 16, &low, 8);
  std::memset(text + 24, '0', 16);
  const char* const digits = text + 24 - n;
  if (e >= 0) {  // below 2^53: e + 1 <= 16 digits before the point
    std::memcpy(p, digits, 16);
    p[e + 1] = '.';
    std::memcpy(p + e + 2, digits + e + 1, 16);
    return p + n + 1;
  }
  if (-e <= 3 + (n > 1)) {
    std::memcpy(p, "0.000000", 8);
    std::memcpy(p + 1 - e, digits, 17);
    return p + 1 - e + n;
  }
  p[0] = digits[0];
  p[1] = '.';
  std::memcpy(p + 2, digits + 1, 16);
  p += n > 1 ? n + 1 : 1;
  // At least two digits of the exponent, as std::to_chars writes it.
  const int x = -e;
  p[0] = 'e';
  p[1] = '-';
  if (x >= 100) {
    p[2] = static_cast<char>('0' + x / 100);
    p[3] = static_cast<char>('0' + x / 10 % 10);
    p[4] = static_cast<char>('0' + x % 10);
    return p + 5;
  }
  p[2] = static_cast<char>('0' + x / 10);
  p[3] = static_cast<char>('0' + x % 10);
  return p + 4;
}

}  // namespace

char* write_number(char* p, double v) {
  const double magnitude = std::fabs(v);
  if (!(magnitude < kTwo53)) {
    if (std::isnan(v)) return std::copy_n("nan", 3, p);
    if (std::isinf(v)) return v > 0 ? std::copy_n("inf", 3, p) : std::copy_n("-inf", 4, p);
    // Integers from 2^53 on: to_chars writes the fixed form with the
    // integer's exact digits where it is not longer (123456789012345683968).
    return std::to_chars(p, p + kMaxNumberText, v).ptr;
  }
  const auto whole = static_cast<std::uint64_t>(magnitude);
  if (static_cast<double>(whole) != magnitude) return write_fraction(p, v);
  // Zero and exact integers below 2^53 are written as the integer's digits,
  // which is what std::to_chars writes as long as that fixed form is not
  // longer than its exponent form: with no more than four trailing zeros
  // (10000 is "10000", 100000 is "1e+05"). Every such integer is a double
  // of its own, so its digits are its shortest form.
  if (whole != 0 && whole % 100000 == 0) return std::to_chars(p, p + kMaxNumberText, v).ptr;
  if (std::signbit(v)) *p++ = '-';
  return std::to_chars(p, p + kMaxNumberText, whole).ptr;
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

// Whether a number in decimal or exponent form that a double cannot hold
// is too large (else too small): the power of ten of its first digit that
// is not zero, with its exponent.
bool too_large(std::string_view body) {
  long long power = 0;
  bool point = false, leading = true;
  std::size_t i = 0;
  for (; i < body.size() && body[i] != 'e' && body[i] != 'E'; ++i) {
    const char c = body[i];
    if (c == '.') {
      point = true;
    } else if (leading && c == '0') {
      if (point) --power;
    } else if (leading) {
      leading = false;
      if (point) --power;
    } else if (!point) {
      ++power;
    }
  }
  if (leading) return false;  // zero
  long long exponent = 0;
  bool negative = false;
  if (i < body.size()) {
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) negative = body[i++] == '-';
    for (; i < body.size() && exponent < 1000000000; ++i)
      exponent = exponent * 10 + (body[i] - '0');
  }
  return power + (negative ? -exponent : exponent) > 0;
}

}  // namespace

std::optional<double> parse_number(std::string_view token) {
  const ReadNumber r = read_number(token);
  if (r.kind != ReadNumber::Kind::kNumber) return std::nullopt;
  return r.value;
}

ReadNumber read_number(std::string_view token) {
  using Kind = ReadNumber::Kind;
  if (token.empty()) return {};
  bool negative = false;
  std::string_view body = token;
  if (body[0] == '+' || body[0] == '-') {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  if (body.empty()) return {};
  if (equals_lower(body, "nan")) return {Kind::kNumber, std::numeric_limits<double>::quiet_NaN()};
  if (equals_lower(body, "inf") || equals_lower(body, "infinity"))
    return {Kind::kNumber, negative ? -std::numeric_limits<double>::infinity()
                                    : std::numeric_limits<double>::infinity()};
  // Only digits, a point and an exponent: from_chars would also take "0x"
  // forms and words that we do not want as numbers.
  if (!std::isdigit(static_cast<unsigned char>(body[0])) && body[0] != '.') return {};
  double v = 0.0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
  if (end != body.data() + body.size()) return {};
  if (ec == std::errc::result_out_of_range) {
    if (too_large(body)) return {Kind::kTooLarge, 0.0};
    v = 0.0;
  } else if (ec != std::errc()) {
    return {};
  }
  return {Kind::kNumber, negative ? -v : v};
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

}  // namespace kiv::tool::output
