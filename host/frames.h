// Cutting audio into the spectral frames pfft~ hands its inner objects,
// apart from any host: the analysis windows, the overlapping frames of a
// stream and their transforms, and where each frame lies in time. The
// stand-in host's container (pfft.h) and the Vamp plug-ins (vamp/) frame
// their input through this one piece.
//
// Frame i covers the samples i·hop … i·hop + N − 1 (zeros past the end of
// the input); frames go on while i·hop lies inside the input. Each window is
// multiplied by the analysis window and transformed without normalisation,
// X[k] = Σ w[j] x[j] e^(−2πijk/N), giving the N/2 bins 0 … N/2 − 1 (the
// Nyquist bin is left out). The time stamp of frame i is the centre of its
// window, (i·hop + N/2) / sample rate.
//
// The transform's plan is made once, with the frames; transforming a frame
// allocates nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kiv::host {

// Periodic analysis windows of length N: w[j] for j = 0 … N − 1.
enum class Window { kHann, kRect, kHamming, kBlackman };

// "hann", "rect", "hamming", "blackman".
std::optional<Window> window_from_name(std::string_view name);
const char* window_name(Window window);
std::vector<double> make_window(Window window, std::int32_t size);

// Number of frames for an input of the given length: ceil(samples / hop).
std::int64_t frame_count(std::int64_t samples, std::int32_t hop_size);
// The input position of the centre of frame i's window, i·hop + N/2.
std::int64_t frame_centre(std::int64_t index, std::int32_t hop_size, std::int32_t fft_size);
// The same in seconds.
double frame_time(std::int64_t index, std::int32_t hop_size, std::int32_t fft_size,
                  double sample_rate);

// How a frame's bins are written: for the thread that transforms (kept in
// its caches), or for a reader on another thread (written past the caches
// where the processor can, the same values).
enum class BinStores { kHere, kForAnotherThread };

class Frames {
 public:
  // Throws std::invalid_argument for sizes the container cannot take: the
  // FFT size a power of two, 2 … 65536, the hop 1 … FFT size.
  Frames(std::int32_t fft_size, std::int32_t hop_size, Window window);
  ~Frames();
  Frames(const Frames&) = delete;
  Frames& operator=(const Frames&) = delete;

  std::int32_t fft_size() const { return fft_size_; }
  std::int32_t hop_size() const { return hop_size_; }
  std::int32_t bins() const { return fft_size_ / 2; }

  // Takes samples into the window until it is full; returns how many were
  // taken. After end_of_input() nothing more is taken.
  std::size_t feed(std::span<const double> samples);
  // No more input: the remaining frames are padded with zeros.
  void end_of_input() { ended_ = true; }
  bool ended() const { return ended_; }
  // True when the next frame can run: its window is full, or the input has
  // ended and the frame still starts inside it.
  bool frame_ready() const { return filled_ == fft_size_ || (ended_ && filled_ > 0); }
  // Windows and transforms the next frame into re and im (N/2 bins each)
  // and moves on by one hop. Returns the index of the frame.
  std::int64_t transform(double* re, double* im, BinStores stores = BinStores::kHere);
  std::int64_t frames_done() const { return next_frame_; }

 private:
  struct Transform;

  std::int32_t fft_size_, hop_size_;
  std::vector<double> window_;
  // The current window's samples, oldest first, from pending_[start_] on
  // (start_ <= N: the buffer holds 2N).
  std::vector<double> pending_;
  std::int32_t start_ = 0;
  std::int32_t filled_ = 0;  // samples of input from start_ on
  bool ended_ = false;
  std::int64_t next_frame_ = 0;
  std::unique_ptr<Transform> transform_;
};

}  // namespace kiv::host
