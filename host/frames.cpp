// The frames of a stream: windowing and the transform.
#include "frames.h"

#include <fftw3.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <numbers>
#include <stdexcept>
#include <string>

namespace kiv::host {

namespace {

// FFTW's planner keeps global state: plans are made and destroyed one at a
// time.
std::mutex& planner_mutex() {
  static std::mutex m;
  return m;
}

// The loops of a frame, over arrays that do not overlap: the window's
// samples times the window into the transform's input, zeros past the end
// of the input (filled samples of n); and the transform's bins split into
// their real and imaginary parts.
void window_samples(double* __restrict in, const double* __restrict window,
                    const double* __restrict samples, std::int32_t filled, std::int32_t n) {
  for (std::int32_t j = 0; j < filled; ++j) in[j] = window[j] * samples[j];
  for (std::int32_t j = filled; j < n; ++j) in[j] = 0.0;
}

void split_bins(double* __restrict re, double* __restrict im, const double* __restrict bins,
                std::int32_t count) {
  for (std::int32_t k = 0; k < count; ++k) {
    re[k] = bins[2 * k];
    im[k] = bins[2 * k + 1];
  }
}

// The same split with stores that bypass the caches (aligned pairs of
// bins), for bins another thread will read.
void split_bins_past_caches(double* __restrict re, double* __restrict im,
                            const double* __restrict bins, std::int32_t count) {
  std::int32_t k = 0;
#if defined(__SSE2__)
  const auto aligned = [](const double* p) {
    return (reinterpret_cast<std::uintptr_t>(p) & 15) == 0;
  };
  if (aligned(re) && aligned(im) && aligned(bins)) {
    // One array after the other: a single stream of stores at a time.
    const std::int32_t pairs = count - count % 2;
    for (; k < pairs; k += 2)
      _mm_stream_pd(re + k,
                    _mm_unpacklo_pd(_mm_load_pd(bins + 2 * k), _mm_load_pd(bins + 2 * k + 2)));
    for (k = 0; k < pairs; k += 2)
      _mm_stream_pd(im + k,
                    _mm_unpackhi_pd(_mm_load_pd(bins + 2 * k), _mm_load_pd(bins + 2 * k + 2)));
    _mm_sfence();
  }
#endif
  split_bins(re + k, im + k, bins + 2 * k, count - k);
}

}  // namespace

std::optional<Window> window_from_name(std::string_view name) {
  if (name == "hann") return Window::kHann;
  if (name == "rect") return Window::kRect;
  if (name == "hamming") return Window::kHamming;
  if (name == "blackman") return Window::kBlackman;
  return std::nullopt;
}

const char* window_name(Window window) {
  switch (window) {
    case Window::kHann:
      return "hann";
    case Window::kRect:
      return "rect";
    case Window::kHamming:
      return "hamming";
    case Window::kBlackman:
      return "blackman";
  }
  return "hann";
}

std::vector<double> make_window(Window window, std::int32_t size) {
  std::vector<double> w(static_cast<std::size_t>(std::max(size, 0)));
  const double two_pi = 2.0 * std::numbers::pi;
  for (std::int32_t j = 0; j < size; ++j) {
    // Periodic forms: the phase runs over j / N, so that overlapping
    // windows add up evenly.
    const double phase = two_pi * j / size;
    double v = 1.0;
    switch (window) {
      case Window::kHann:
        v = 0.5 - 0.5 * std::cos(phase);
        break;
      case Window::kRect:
        v = 1.0;
        break;
      case Window::kHamming:
        v = 0.54 - 0.46 * std::cos(phase);
        break;
      case Window::kBlackman:
        v = 0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2.0 * phase);
        break;
    }
    w[static_cast<std::size_t>(j)] = v;
  }
  return w;
}

struct Frames::Transform {
  double* in = nullptr;
  fftw_complex* out = nullptr;
  fftw_plan plan = nullptr;

  explicit Transform(std::int32_t n) {
    std::lock_guard lock(planner_mutex());
    in = fftw_alloc_real(static_cast<std::size_t>(n));
    out = fftw_alloc_complex(static_cast<std::size_t>(n / 2 + 1));
    if (in && out) plan = fftw_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE);
    if (!plan) {
      release();
      throw std::bad_alloc();
    }
  }
  ~Transform() {
    std::lock_guard lock(planner_mutex());
    release();
  }
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

 private:
  void release() {
    if (plan) fftw_destroy_plan(plan);
    if (in) fftw_free(in);
    if (out) fftw_free(out);
    plan = nullptr;
    in = nullptr;
    out = nullptr;
  }
};

std::int64_t frame_count(std::int64_t samples, std::int32_t hop_size) {
  if (samples <= 0 || hop_size <= 0) return 0;
  return samples / hop_size + (samples % hop_size != 0 ? 1 : 0);  // no overflow near the top
}

std::int64_t frame_centre(std::int64_t index, std::int32_t hop_size, std::int32_t fft_size) {
  return index * hop_size + fft_size / 2;
}

double frame_time(std::int64_t index, std::int32_t hop_size, std::int32_t fft_size,
                  double sample_rate) {
  const double start = static_cast<double>(index) * hop_size;
  return (start + fft_size / 2) / sample_rate;
}

Frames::Frames(std::int32_t fft_size, std::int32_t hop_size, Window window)
    : fft_size_(fft_size), hop_size_(hop_size) {
  const std::int32_t n = fft_size;
  if (n < 2 || n > 65536 || (n & (n - 1)) != 0)
    throw std::invalid_argument("the FFT size must be a power of two from 2 to 65536, not " +
                                std::to_string(n));
  if (hop_size < 1 || hop_size > n)
    throw std::invalid_argument("the hop size must lie between 1 and the FFT size " +
                                std::to_string(n) + ", not " + std::to_string(hop_size));
  window_ = make_window(window, n);
  pending_.assign(2 * static_cast<std::size_t>(n), 0.0);
  transform_ = std::make_unique<Transform>(n);
}

Frames::~Frames() = default;

std::size_t Frames::feed(std::span<const double> samples) {
  if (ended_) return 0;
  const auto room = static_cast<std::size_t>(fft_size_ - filled_);
  const std::size_t take = std::min(room, samples.size());
  std::copy_n(samples.begin(), take, pending_.begin() + start_ + filled_);
  filled_ += static_cast<std::int32_t>(take);
  return take;
}

std::int64_t Frames::transform(double* re, double* im, BinStores stores) {
  const std::int32_t n = fft_size_;
  const std::int32_t bins = n / 2;
  window_samples(transform_->in, window_.data(), pending_.data() + start_, filled_, n);
  fftw_execute(transform_->plan);
  if (stores == BinStores::kForAnotherThread)
    split_bins_past_caches(re, im, &transform_->out[0][0], bins);
  else
    split_bins(re, im, &transform_->out[0][0], bins);
  // Move on by one hop: the window now starts hop samples later.
  const std::int32_t hop = hop_size_;
  if (hop < filled_) {
    start_ += hop;
    filled_ -= hop;
    // The window slides along a buffer of twice its size; once it has
    // moved past the first half, its samples go back to the front.
    if (start_ > n) {
      std::memmove(pending_.data(), pending_.data() + start_,
                   static_cast<std::size_t>(filled_) * sizeof(double));
      start_ = 0;
    }
  } else {
    start_ = 0;
    filled_ = 0;
  }
  return next_frame_++;
}

}  // namespace kiv::host
