// Reads a fuzzer's input as a stream of decisions: bytes, integers, numbers
// (ordinary, special and raw bit patterns) and atoms. Past the end every
// read gives 0, so that an input of any length is a whole run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "host.h"

namespace kiv::fuzz {

// A broken promise: the run stops here and the fuzzer keeps the input.
[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}

// Holds one cursor into a buffer it doesn't own, so the buffer must outlive it. The reads share
// that cursor: adding, dropping or reordering one changes what all later bytes of a saved input
// mean.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
  bool empty() const { return p_ == end_; }
  // The other reads all take their bytes through here, so this one bounds check covers them.
  std::uint8_t byte() { return p_ == end_ ? 0 : *p_++; }
  // The first byte ends up highest: 0x01 0x02 gives 258, while a lone 0x01 at the end of the input
  // gives 256. Beyond 8 bytes the earliest are shifted out.
  std::uint64_t bits(int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | byte();
    return v;
  }

  double number() {
    static const double specials[] = {0.0,
                                      -0.0,
                                      1.0,
                                      -1.0,
                                      0.5,
                                      0.25,
                                      2.0,
                                      20.0,
                                      100.0,
                                      440.0,
                                      880.0,
                                      22050.0,
                                      30000.0,
                                      1e-300,
                                      1e300,
                                      std::numeric_limits<double>::max(),
                                      std::numeric_limits<double>::denorm_min(),
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity(),
                                      std::numeric_limits<double>::quiet_NaN()};
    // An exhausted input picks case 0 and then entry 0, so it gives 0.0.
    switch (byte() % 3) {
      case 0:
        return specials[byte() % std::size(specials)];
      case 1: {
        const std::uint64_t raw = bits(8);
        double d;
        // Copying the bytes keeps the pattern as it is, where a cast would convert the integer's
        // value.
        std::memcpy(&d, &raw, sizeof d);
        return d;
      }
      default:
        // From 0 to 6553.5 in steps of 0.1: 4400 gives 440.0.
        return static_cast<double>(bits(2)) / 10.0;  // frequency-like
    }
  }

  t_atom atom() {
    static const char* symbols[] = {"foo", "@grid", "list", "", "inf", "-", "1"};
    t_atom a;
    switch (byte() % 6) {
      case 0:
        // Through int8_t the byte becomes -128 to 127, so 0xFF gives -1.
        return kiv::host::make_long(static_cast<std::int8_t>(byte()));
      case 1:
        return kiv::host::make_long(static_cast<t_atom_long>(bits(8)));
      case 2:
      case 3:
        return kiv::host::make_float(number());
      case 4:
        return kiv::host::make_symbol(symbols[byte() % std::size(symbols)]);
      default:
        atom_setobj(&a, nullptr);
        return a;
    }
  }

  std::vector<t_atom> atoms(std::size_t count) {
    std::vector<t_atom> v;
    // Stops at the end of the input, so the list may be shorter than count, or empty, instead of
    // being padded with zero atoms.
    for (std::size_t i = 0; i < count && !empty(); ++i) v.push_back(atom());
    return v;
  }

 private:
  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

}  // namespace kiv::fuzz
