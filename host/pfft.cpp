// The time-domain side of pfft~: the hand-over of one spectral frame per hop
// to the inner chain.
#include "pfft.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace kiv::host {

namespace {

// Runs in the initializer of options_, the first member, so a bad size throws before the
// container, the chain or the arrays are built from it.
Pfft::Options validated(Pfft::Options o) {
  const std::int32_t n = o.fft_size;
  // n & (n - 1) clears the lowest set bit, leaving 0 only for a power of two: 1024 & 1023 is 0,
  // but 1000 & 999 is 992.
  if (n < 2 || n > 65536 || (n & (n - 1)) != 0)
    throw std::invalid_argument("the FFT size must be a power of two from 2 to 65536, not " +
                                std::to_string(n));
  if (o.hop_size < 1 || o.hop_size > n)
    throw std::invalid_argument("the hop size must lie between 1 and the FFT size " +
                                std::to_string(n) + ", not " + std::to_string(o.hop_size));
  // Written as a negated comparison so that a not-a-number, which fails every comparison, is
  // refused too.
  if (!(o.sample_rate > 0.0) || !std::isfinite(o.sample_rate))
    throw std::invalid_argument("the sample rate must be a positive number");
  return o;
}

// The magnitudes of a frame's bins, over arrays that do not overlap.
void magnitudes(double* __restrict out, const double* __restrict re, const double* __restrict im,
                std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) out[k] = std::sqrt(re[k] * re[k] + im[k] * im[k]);
}

}  // namespace

Pfft::Pfft(Options options)
    : options_(validated(options)),
      container_(options_.fft_size, options_.hop_size),
      chain_(options_.sample_rate, &container_),
      frames_(options_.fft_size, options_.hop_size, options_.window),
      re_(static_cast<std::size_t>(options_.fft_size / 2), 0.0),
      im_(static_cast<std::size_t>(options_.fft_size / 2), 0.0),
      magnitude_(static_cast<std::size_t>(options_.fft_size / 2), 0.0) {}

Pfft::~Pfft() = default;

int Pfft::add(t_object* object, SpectralInput input) {
  const bool both = input == SpectralInput::kRealImag;
  const int index = chain_.add(object, {true, both});
  entries_.push_back({index, both});
  // Set once and never cleared: from then on each frame pays for the square roots.
  if (!both) magnitudes_read_ = true;
  // Every object reads the container's spectrum where it is kept.
  share(re_.data(), im_.data(), magnitude_.data());
  return index;
}

// Hands out bare pointers, so the arrays must stay in place and hold fft_size / 2 values when the
// chain ticks.
void Pfft::share(const double* re, const double* im, const double* magnitude) {
  for (const Entry& e : entries_) {
    if (e.both) {
      chain_.share_input(e.index, 0, re);
      // An object with a single signal inlet gets the real parts only.
      if (chain_.signal_inlets(e.index) > 1) chain_.share_input(e.index, 1, im);
    } else {
      chain_.share_input(e.index, 0, magnitude);
    }
  }
}

// Leaves re_ and im_ untouched but overwrites magnitude_, so the two may then belong to different
// frames.
void Pfft::run_chain(const double* re, const double* im) {
  if (magnitudes_read_) magnitudes(magnitude_.data(), re, im, magnitude_.size());
  share(re, im, magnitude_.data());
  reading_elsewhere_ = true;
  chain_.tick(frames_.bins());
}

double Pfft::frame_time(std::int64_t index) const {
  return host::frame_time(index, options_.hop_size, options_.fft_size, options_.sample_rate);
}

std::int64_t Pfft::run_frame() {
  // Inlets are pointed back only after a run_chain; otherwise they already read these arrays.
  if (reading_elsewhere_) {
    share(re_.data(), im_.data(), magnitude_.data());
    reading_elsewhere_ = false;
  }
  // Fills the arrays the inlets read, so it must come before the magnitudes and the tick.
  const std::int64_t index = frames_.transform(re_.data(), im_.data());
  if (magnitudes_read_) magnitudes(magnitude_.data(), re_.data(), im_.data(), magnitude_.size());
  chain_.tick(frames_.bins());
  return index;
}

}  // namespace kiv::host
