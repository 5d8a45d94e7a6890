// Peaks of Hann-windowed sinusoids anywhere between two bin centres, in the
// kernel and through kiv.freqpeak~ inside the container: the refined
// position stays within 0.15 of a bin of the true frequency.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "bands/freqpeak/freqpeak_kernel.h"
#include "list_rig.h"
#include "pfft.h"

namespace kiv::test {
namespace {

using host::Pfft;
using host::SpectralInput;
using host::Window;

constexpr double kSampleRate = 44100.0;
constexpr double kAmplitude = 0.5;
constexpr double kMaxError = 0.15;  // bins

// One window of a sinusoid whose frequency is given in bins of an FFT of
// the window's size, starting at the given phase.
std::vector<double> sine(std::int32_t fft_size, double bin, double phase) {
  std::vector<double> x(static_cast<std::size_t>(fft_size));
  for (std::size_t j = 0; j < x.size(); ++j)
    x[j] = kAmplitude *
           std::sin(2.0 * std::numbers::pi * bin * static_cast<double>(j) / fft_size + phase);
  return x;
}

// Fractional parts of a bin, 0 to 0.99.
std::vector<double> offsets() {
  std::vector<double> d;
  for (int i = 0; i < 100; ++i) d.push_back(i / 100.0);
  return d;
}

struct Case {
  std::int32_t fft_size;
  std::vector<double> bins;  // whole bins the offsets are added to
};

const Case kCases[] = {
    {256, {10, 37, 100}},    {512, {12, 60}},        {1024, {10, 11, 150, 400}},
    {2048, {9, 33, 700}},    {4096, {11, 41, 1500}}, {8192, {8, 200, 3000}},
    {16384, {13, 90, 8000}},
};

// The peak nearest to a position, or the whole list's end when there is none.
const double* nearest(const double* begin, const double* end, double position) {
  return std::min_element(begin, end, [position](double a, double b) {
    return std::abs(a - position) < std::abs(b - position);
  });
}

class FreqpeakSineTest : public HostTest {};

// The container's transform makes the spectra; the kernel works on them alone.
TEST_F(FreqpeakSineTest, KernelRefinesAWindowedSineBetweenBinsToAFractionOfABin) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.fft_size);
    // A hop of the whole window: each window of input is one frame.
    Pfft pfft({c.fft_size, c.fft_size, kSampleRate, Window::kHann});
    pfft.start();
    const std::int32_t n = pfft.bins();
    std::vector<double> power(static_cast<std::size_t>(n)), positions(power.size()),
        heights(power.size());
    for (double bin : c.bins) {
      for (double delta : offsets()) {
        const double truth = bin + delta;
        SCOPED_TRACE(truth);
        std::int64_t frames = 0;
        pfft.process(sine(c.fft_size, truth, 0.3), [&](std::int64_t, double) {
          ++frames;
          for (std::int32_t k = 0; k < n; ++k)
            power[k] = pfft.real()[k] * pfft.real()[k] + pfft.imag()[k] * pfft.imag()[k];
        });
        ASSERT_EQ(frames, 1);
        // Sidelobes of the Hann window lie 31 dB and more below the main lobe.
        const double top = *std::max_element(power.begin(), power.end());
        const std::int32_t found = kiv::bands::freqpeak::scan(
            n, [&](std::int32_t j) { return power[j]; }, {top * 1e-2, 32}, positions.data(),
            heights.data());
        ASSERT_EQ(found, 1);
        EXPECT_LE(std::abs(positions[0] - truth), kMaxError);
        // The vertex lies on the main lobe, never below its largest bin.
        EXPECT_GE(heights[0], top);
      }
    }
  }
}

TEST_F(FreqpeakSineTest, ReportsTheFrequencyOfASineBetweenBinsInTheContainer) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.fft_size);
    Pfft pfft({c.fft_size, c.fft_size, kSampleRate, Window::kHann});
    t_object* peaks = host.create("kiv.freqpeak~ @autolength 1", &pfft.container());
    ASSERT_NE(peaks, nullptr);
    Recorder recorder;
    recorder.attach(host, peaks);
    pfft.add(peaks, SpectralInput::kRealImag);
    pfft.start();
    const double hz_per_bin = kSampleRate / c.fft_size;
    for (double bin : c.bins) {
      for (double delta : offsets()) {
        const double truth = (bin + delta) * hz_per_bin;
        SCOPED_TRACE(truth);
        const std::size_t before = recorder.messages.size();
        pfft.process(sine(c.fft_size, bin + delta, 1.1), [&](std::int64_t, double) {});
        host.run_clocks();
        ASSERT_EQ(recorder.messages.size(), before + 1);
        // Pairs of frequency and amplitude; a sidelobe may be listed too.
        const auto list = recorder.numbers(before);
        ASSERT_GE(list.size(), 2u);
        std::vector<double> freqs;
        for (std::size_t i = 0; i < list.size(); i += 2) freqs.push_back(list[i]);
        const double* best = nearest(freqs.data(), freqs.data() + freqs.size(), truth);
        EXPECT_LE(std::abs(*best - truth), kMaxError * hz_per_bin);
        const double amp = list[2 * static_cast<std::size_t>(best - freqs.data()) + 1];
        // A sinusoid of amplitude A under the Hann window gives A / 2 on its
        // bin, and never less than 0.85 A / 2 (half a bin off) on the largest
        // bin next to it; the refined height is no lower.
        EXPECT_GE(amp, 0.85 * kAmplitude / 2);
        EXPECT_LE(amp, 1.001 * kAmplitude / 2);
      }
    }
    pfft.stop();
  }
}

}  // namespace
}  // namespace kiv::test
