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

}  // namespace kiv::tool::output
