// Test support: frames whose values show a reordered or regrouped
// computation: plain values, and values mixed with signed zeros,
// subnormals, values whose squares overflow or underflow, not-a-number and
// infinities. Frame lengths cover every vector tail.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace kiv::test {

// Lengths 1 to 17 and a few longer frames, one of them past a block of 256.
inline std::vector<std::int32_t> frame_lengths() {
  std::vector<std::int32_t> lengths;
  for (std::int32_t n = 1; n <= 17; ++n) lengths.push_back(n);
  for (std::int32_t n : {31, 64, 100, 257, 513}) lengths.push_back(n);
  return lengths;
}

enum class ValueMix {
  kPlain,      // values in −1 … 1
  kExtremes,   // plain values mixed with zeros, subnormals and huge values
  kNonFinite,  // extremes plus not-a-number and infinities
};

inline const char* mix_name(ValueMix mix) {
  switch (mix) {
    case ValueMix::kPlain:
      return "plain";
    case ValueMix::kExtremes:
      return "extremes";
    case ValueMix::kNonFinite:
      return "non-finite";
  }
  return "";
}

// n values of a fixed pseudo-random sequence; in the mixes with special
// values about one value in three is taken from the special ones.
inline std::vector<double> mixed_frame(std::int32_t n, std::uint64_t seed, ValueMix mix) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double extremes[] = {0.0,    -0.0,   5e-324, -2.5e-320,
                             1e-160, 3e-300, 1e154,  1e200,
                             -1e300, 1.5,    -0.75,  std::numeric_limits<double>::max(),
                             4.0};
  const double non_finite[] = {std::numeric_limits<double>::quiet_NaN(), kInf, -kInf};
  std::vector<double> v(static_cast<std::size_t>(n));
  for (double& x : v) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    const std::uint64_t r = seed >> 11;
    x = static_cast<double>(r) * 0x1.0p-52 - 1.0;
    if (mix == ValueMix::kPlain || r % 3 != 0) continue;
    const std::uint64_t pick = (r >> 8) % 16;
    if (mix == ValueMix::kNonFinite && pick >= 13)
      x = non_finite[pick - 13];
    else
      x = extremes[pick % 13];
  }
  return v;
}

// Calls check(re, im) with two frames of each mix, length and seed, under a
// trace that names them after `what`.
template <class Check>
void for_each_frame(const std::string& what, Check check) {
  for (ValueMix mix : {ValueMix::kPlain, ValueMix::kExtremes, ValueMix::kNonFinite})
    for (std::int32_t n : frame_lengths())
      for (std::uint64_t seed : {1, 2, 3}) {
        SCOPED_TRACE(what + ", " + mix_name(mix) + ", n " + std::to_string(n) + ", seed " +
                     std::to_string(seed));
        check(mixed_frame(n, seed, mix), mixed_frame(n, seed + 100, mix));
      }
}

// The same bits; any not-a-number matches any other. Which of two
// not-a-numbers an addition passes on is not fixed by the source (the
// compiler may swap the operands of a sum), so their sign and payload are
// not compared.
inline bool same_bits(double a, double b) {
  if (a != a && b != b) return true;
  std::uint64_t x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

}  // namespace kiv::test
