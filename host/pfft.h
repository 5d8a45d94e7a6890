// The time-domain side of the stand-in host's spectral container pfft~:
// it takes audio in blocks of any length, cuts it into overlapping windows,
// transforms each one and hands the inner chain one spectral frame per hop,
// as the host's own container does with its default window. The frames are
// those of frames.h; the inner objects receive the N/2 bins 0 … N/2 − 1:
// real and imaginary parts on their two inlets, or the magnitudes on the
// left inlet alone.
//
// The transform's plan is made once, when the container is built; running a
// frame allocates nothing.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "frames.h"
#include "host.h"

namespace kiv::host {

// What an inner object's signal inlets receive.
enum class SpectralInput {
  kRealImag,   // real parts on the left inlet, imaginary parts on the right
  kAmplitude,  // magnitudes on the left inlet, nothing on the right
};

class Pfft {
 public:
  struct Options {
    std::int32_t fft_size = 1024;  // a power of two, 2 … 65536
    std::int32_t hop_size = 256;   // 1 … fft_size
    double sample_rate = 44100.0;
    Window window = Window::kHann;
  };

  // Throws std::invalid_argument for sizes the container cannot take.
  explicit Pfft(Options options);
  ~Pfft();
  Pfft(const Pfft&) = delete;
  Pfft& operator=(const Pfft&) = delete;

  // Objects meant for the inner chain are created inside this container
  // (Host::create(text, &pfft.container())), then added.
  const Container& container() const { return container_; }
  DspChain& chain() { return chain_; }
  // Adds an object to the inner chain; returns its index in the chain.
  int add(t_object* object, SpectralInput input);
  void start() { chain_.start(); }
  void stop() { chain_.stop(); }

  std::int32_t fft_size() const { return options_.fft_size; }
  std::int32_t hop_size() const { return options_.hop_size; }
  std::int32_t bins() const { return options_.fft_size / 2; }
  double sample_rate() const { return options_.sample_rate; }
  Window window() const { return options_.window; }

  // Number of frames for an input of the given length: ceil(samples / hop).
  static std::int64_t frame_count(std::int64_t samples, std::int32_t hop_size) {
    return host::frame_count(samples, hop_size);
  }
  // Centre of frame i's window, in seconds.
  double frame_time(std::int64_t index) const;

  // Takes samples into the window until it is full; returns how many were
  // taken. After end_of_input() nothing more is taken.
  std::size_t feed(std::span<const double> samples) { return frames_.feed(samples); }
  // No more input: the remaining frames are padded with zeros.
  void end_of_input() { frames_.end_of_input(); }
  // True when the next frame can run: its window is full, or the input has
  // ended and the frame still starts inside it.
  bool frame_ready() const { return frames_.frame_ready(); }
  // Transforms the window, runs the inner chain on the frame (N/2 bins) and
  // moves on by one hop. Returns the index of the frame that ran.
  std::int64_t run_frame();
  // Transforms the window into re and im (N/2 bins each) as run_frame
  // would, and moves on by one hop, without running the inner chain: for
  // a caller that keeps the spectrum where another container's objects
  // will read it. Returns the index of the frame.
  std::int64_t transform_frame(double* re, double* im, BinStores stores = BinStores::kHere) {
    return frames_.transform(re, im, stores);
  }
  std::int64_t frames_done() const { return frames_.frames_done(); }
  // Runs the inner chain on a spectrum kept elsewhere (N/2 bins each), as
  // run_frame runs it on its own transform: the objects read re and im
  // where they are, and the magnitudes, when an object takes them, are made
  // where the container keeps its own. For frames transformed ahead by
  // transform_frame; a later run_frame reads the container's own arrays
  // again.
  void run_chain(const double* re, const double* im);

  // The spectrum of the last frame that ran, bins 0 … N/2 − 1.
  std::span<const double> real() const { return {re_.data(), re_.size()}; }
  std::span<const double> imag() const { return {im_.data(), im_.size()}; }

  // Feeds a block of audio, running every frame it completes; on_frame(i,
  // time) is called after frame i ran.
  template <class OnFrame>
  void process(std::span<const double> block, OnFrame&& on_frame) {
    while (!block.empty()) {
      block = block.subspan(feed(block));
      while (frame_ready()) {
        const std::int64_t i = run_frame();
        on_frame(i, frame_time(i));
      }
    }
  }
  // Ends the input and runs the frames that remain.
  template <class OnFrame>
  void finish(OnFrame&& on_frame) {
    end_of_input();
    while (frame_ready()) {
      const std::int64_t i = run_frame();
      on_frame(i, frame_time(i));
    }
  }

 private:
  Options options_;
  Container container_;
  DspChain chain_;
  Frames frames_;
  // The spectrum of the last frame, read by the inner objects where it is
  // kept; the magnitudes only when an object takes them.
  std::vector<double> re_, im_, magnitude_;
  bool magnitudes_read_ = false;
  // Each object's chain index and whether it reads both parts; whether its
  // inlets now read arrays other than the container's (run_chain).
  struct Entry {
    int index;
    bool both;
  };
  std::vector<Entry> entries_;
  bool reading_elsewhere_ = false;
  void share(const double* re, const double* im, const double* magnitude);
};

}  // namespace kiv::host
