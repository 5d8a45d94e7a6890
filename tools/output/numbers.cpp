#include "tools/output/numbers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kiv::tool::output {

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
