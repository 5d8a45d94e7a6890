#include "tools/analysis/demo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace kiv::tool::analysis {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Gain ramps of 10 ms at both ends of a section, so that no section starts
// with a click.
double fade(std::size_t i, std::size_t length) {
  const double ramp = 0.01 * kDemoSampleRate;
  const double from_start = static_cast<double>(i) / ramp;
  const double to_end = static_cast<double>(length - i) / ramp;
  return std::min({1.0, from_start, to_end});
}

// A harmonic tone whose fundamental moves from f0 to f1 (exponentially) over
// the section; partial h has amplitude gain / h.
void harmonic(std::vector<double>& out, std::size_t start, std::size_t length, double f0, double f1,
              int partials, double gain) {
  double phase = 0.0;  // of the fundamental, in cycles
  for (std::size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / static_cast<double>(length);
    const double f = f0 * std::pow(f1 / f0, t);
    double v = 0.0;
    for (int h = 1; h <= partials; ++h)
      if (f * h < 0.5 * kDemoSampleRate) v += std::sin(kTwoPi * phase * h) / h;
    out[start + i] += gain * fade(i, length) * v;
    phase += f / kDemoSampleRate;
    phase -= std::floor(phase);
  }
}

}  // namespace

std::vector<double> demo_sound() {
  const auto at = [](double seconds) {
    return static_cast<std::size_t>(seconds * kDemoSampleRate);
  };
  std::vector<double> out(at(3.75), 0.0);
  harmonic(out, at(0.0), at(1.0), 440.0, 440.0, 8, 0.25);
  harmonic(out, at(1.0), at(1.0), 440.0, 880.0, 8, 0.25);
  // White noise from a fixed-seed generator, so that every run analyses
  // the same sound.
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  const std::size_t noise_start = at(2.0), noise_length = at(0.5);
  for (std::size_t i = 0; i < noise_length; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    const double u = static_cast<double>(state >> 11) / 9007199254740992.0;  // [0, 1)
    out[noise_start + i] = 0.3 * fade(i, noise_length) * (2.0 * u - 1.0);
  }
  for (double f : {523.2511306011972, 659.2551138257398, 783.9908719634985})
    harmonic(out, at(2.5), at(1.0), f, f, 5, 0.12);
  return out;
}

}  // namespace kiv::tool::analysis
