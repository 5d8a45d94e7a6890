// The picture of an analysis: the spectrogram of kiv.energy~ in dB with the
// pitch of kiv.fund, the rolloff frequency and the centroid over it, and
// beneath it, on the same time axis, the level (from the same power), flux
// (the largest of each column, with the onsets picked from it marked),
// spread (as a standard deviation in Hz),
// skewness, kurtosis and the mel bands as a heat map. Frames are gathered
// into at most a thousand time columns as they come (neighbouring columns
// merge when they run out, the length of the sound being known only at its
// end), so that the picture takes the same memory for any length of sound.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/analysis/analysis.h"

namespace kiv::tool::output {

class Plot {
 public:
  struct Geometry {
    std::int32_t fft_size;
    std::int32_t hop_size;
    double sample_rate;
    host::Window window;
    bool real_imag = true;  // the objects' input: kiv.energy~ gives power only with it
  };
  Plot(Geometry geometry, std::string title);

  // The next frame, from frame 0 on.
  void add(const analysis::FrameView& view);
  // Draws the picture as PNG or SVG (format: "png" or "svg") into the open
  // descriptor; name is for messages. Throws Failure when it cannot be
  // drawn or written.
  void render(const std::string& format, int fd, const std::string& name) const;

 private:
  struct Series {
    std::vector<double> sum;
    std::vector<double> max;  // the largest value of each column
    std::vector<std::int32_t> count;
    void add(std::size_t column, double v);
    void resize(std::size_t columns);
    void fold(std::size_t columns);
    std::vector<double> means() const;   // NaN where a column got nothing
    std::vector<double> maxima() const;  // NaN where a column got nothing
  };
  void grow(std::size_t column);  // columns up to this one are in use
  void fold();                    // every two columns become one
  // The picture's panels, top to bottom; draw_curves returns the top of
  // the space left below them.
  struct Axes;
  Axes axes() const;
  void draw_spectrogram(const Axes& axes) const;
  double draw_curves(const Axes& axes) const;
  void draw_mel_bands(const Axes& axes, double top) const;

  Geometry geometry_;
  std::string title_;
  std::int64_t frames_ = 0;     // frames added
  std::int64_t span_ = 1;       // frames per column
  std::size_t columns_ = 0;     // columns in use
  std::size_t rows_ = 0;        // spectrogram rows, each a group of bins from bin 1 up
  std::int32_t bin_group_ = 1;  // bins per row
  std::vector<double> power_;   // columns_ × rows_, summed power
  std::vector<std::int32_t> power_count_;
  double window_power_ = 0.0;   // Σ w_j² of the analysis window
  bool spectrum_seen_ = false;  // kiv.energy~ gave frames
  std::size_t mel_bands_ = 0;
  std::vector<double> mel_;  // columns_ × mel_bands_
  std::vector<std::int32_t> mel_count_;
  Series level_, pitch_, rolloff_, centroid_, flux_, spread_, skewness_, kurtosis_;
};

}  // namespace kiv::tool::output
