// The frame loops of kiv.ampstats~, kiv.decrease~, kiv.slope~ and
// kiv.rolloff~, which take their elementwise work (square roots, divisions,
// products) in vector passes and kiv.rolloff~'s search in blocks, against
// the straightforward loop over the bins, bit for bit: every frame length up to
// 17 and some longer ones, with values that show any reordering.
#include <cmath>
#include <string>
#include <vector>

#include "frame_values.h"
#include "host_fixture.h"

namespace kiv::test {
namespace {

class FrameLoopsTest : public HostTest {};

// Checks that every value of each output vector has the bits of the
// expected frame value.
void expect_outputs(const std::vector<std::vector<double>>& outs,
                    const std::vector<double>& expected) {
  ASSERT_EQ(outs.size(), expected.size());
  for (std::size_t o = 0; o < outs.size(); ++o)
    for (double v : outs[o])
      ASSERT_TRUE(same_bits(v, expected[o]))
          << "outlet " << o << ": " << v << ", expected " << expected[o];
}

// Minimum, mean, maximum and sum, the first value seeding the three running
// figures, the others folded in bin order.
std::vector<double> ampstats_reference(const std::vector<double>& v) {
  double minimum = v[0], maximum = v[0], sum = v[0];
  for (std::size_t k = 1; k < v.size(); ++k) {
    if (minimum > v[k]) minimum = v[k];
    if (v[k] > maximum) maximum = v[k];
    sum = sum + v[k];
  }
  return {minimum, sum / static_cast<double>(v.size()), maximum, sum};
}

std::vector<double> magnitudes(const std::vector<double>& re, const std::vector<double>& im) {
  std::vector<double> m(re.size());
  for (std::size_t k = 0; k < re.size(); ++k) m[k] = std::sqrt(re[k] * re[k] + im[k] * im[k]);
  return m;
}

std::vector<double> powers(const std::vector<double>& re, const std::vector<double>& im) {
  std::vector<double> p(re.size());
  for (std::size_t k = 0; k < re.size(); ++k) p[k] = re[k] * re[k] + im[k] * im[k];
  return p;
}

TEST_F(FrameLoopsTest, AmplitudeStatisticsFoldTheBinsInOrder) {
  SpectralRig amplitudes(host, "kiv.ampstats~", {.fft_size = 1024, .connected = {true, false}});
  SpectralRig real_imag(host, "kiv.ampstats~", {.fft_size = 1024, .connected = {true, true}});
  for_each_frame("kiv.ampstats~", [&](const auto& re, const auto& im) {
    expect_outputs(amplitudes.run_all(re), ampstats_reference(re));
    expect_outputs(real_imag.run_all(re, im), ampstats_reference(magnitudes(re, im)));
  });
}

// Σ (w_k − w_b) / (k − b) over Σ w_k, k from b + 1, as one loop in bin order.
double decrease_reference(const std::vector<double>& w, std::int32_t b) {
  const auto n = static_cast<std::int32_t>(w.size());
  if (b >= n - 1) return 0.0;
  double total = 0.0, drops = 0.0;
  for (std::int32_t k = b + 1; k < n; ++k) {
    total += w[k];
    drops += (w[k] - w[b]) / static_cast<double>(k - b);
  }
  return total != 0.0 ? drops / total : 0.0;
}

TEST_F(FrameLoopsTest, DecreaseSumsTheDropsInOrder) {
  for (std::int32_t binmin : {0, 3}) {
    const std::string box = "kiv.decrease~ @binmin " + std::to_string(binmin);
    SpectralRig amplitudes(host, box, {.fft_size = 1024, .connected = {true, false}});
    SpectralRig real_imag(host, box, {.fft_size = 1024, .connected = {true, true}});
    for_each_frame(box, [&](const auto& re, const auto& im) {
      expect_outputs({amplitudes.run(re)}, {decrease_reference(re, binmin)});
      expect_outputs({real_imag.run(re, im)}, {decrease_reference(powers(re, im), binmin)});
    });
  }
}

// The least-squares slope as two plain loops over the bins: the mean, then
// both sums of the fit.
double slope_reference(const std::vector<double>& y, double sample_rate) {
  const auto n = static_cast<std::int32_t>(y.size());
  double sum = 0.0;
  for (double v : y) sum += v;
  const double mean = sum / static_cast<double>(n);
  const double bin_width = sample_rate / (2.0 * static_cast<double>(n));
  double numerator = 0.0, denominator = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i) * bin_width - sample_rate * 0.25;
    numerator += (y[i] - mean) * x;
    denominator += x * x;
  }
  return numerator / denominator;
}

TEST_F(FrameLoopsTest, SlopeSumsTheFitInOrder) {
  constexpr double kSampleRate = 44100.0;
  SpectralRig amplitudes(
      host, "kiv.slope~",
      {.fft_size = 1024, .sample_rate = kSampleRate, .connected = {true, false}});
  SpectralRig real_imag(host, "kiv.slope~",
                        {.fft_size = 1024, .sample_rate = kSampleRate, .connected = {true, true}});
  for_each_frame("kiv.slope~", [&](const auto& re, const auto& im) {
    expect_outputs({amplitudes.run(re)}, {slope_reference(re, kSampleRate)});
    expect_outputs({real_imag.run(re, im)}, {slope_reference(powers(re, im), kSampleRate)});
  });
}

// The rolloff as the plain loops over the bins: the total, then the running
// sum from bin 0 to the first bin above the limit. Sample rate n and
// overlap 1 make the frequency the bin itself (twice it from powers).
double rolloff_reference(const std::vector<double>& v, double fraction) {
  double total = 0.0;
  for (double x : v) total += x;
  double running = 0.0;
  for (std::size_t k = 0; k < v.size(); ++k) {
    running += v[k];
    if (running > total * fraction) return static_cast<double>(k);
  }
  return 0.0;
}

TEST_F(FrameLoopsTest, RolloffFindsTheBinOfTheRunningSum) {
  auto run = [&](const std::string& box, const std::vector<double>& re,
                 const std::vector<double>& im, double fraction) {
    const auto n = static_cast<std::int32_t>(re.size());
    const double sample_rate = n;
    SpectralRig amplitudes(host, box,
                           {.fft_size = 2 * n, .hop_size = 2 * n, .sample_rate = sample_rate});
    SpectralRig real_imag(host, box,
                          {.fft_size = 2 * n,
                           .hop_size = 2 * n,
                           .sample_rate = sample_rate,
                           .connected = {true, true}});
    expect_outputs({amplitudes.run(re)}, {rolloff_reference(re, fraction)});
    expect_outputs({real_imag.run(re, im)}, {2.0 * rolloff_reference(powers(re, im), fraction)});
  };
  for (double fraction : {0.0, 0.5, 0.95, 1.0}) {
    const std::string box = "kiv.rolloff~ @rolloff " + std::to_string(fraction);
    for_each_frame(box, [&](const auto& re, const auto& im) { run(box, re, im, fraction); });
    // Frames of more bins than blocks of 64 can hold.
    for (std::int32_t n : {16384, 16385, 32768}) {
      const auto re = mixed_frame(n, 7, ValueMix::kPlain), im = mixed_frame(n, 8, ValueMix::kPlain);
      run(box, re, im, fraction);
    }
  }
  // A running sum that rises above the limit early in a block of 64 bins
  // and ends the block below it.
  std::vector<double> dip(10, 1.0);
  dip.insert(dip.end(), 54, -1.0);
  dip.insert(dip.end(), 200, 0.5);
  run("kiv.rolloff~ @rolloff 0.15", dip, std::vector<double>(dip.size(), 0.0), 0.15);
}

}  // namespace
}  // namespace kiv::test
