// The band and peak kernels, which take their elementwise work (square
// roots, the triangle weights) in vector passes, sum runs of bins in
// registers or test for peaks without early exits, against the
// straightforward loop over the bins, bit for bit: every frame length up to
// 17 and some longer ones, with values that show any reordering. The
// kernels are compiled here as in the plug-ins.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bands/bark/bark_kernel.h"
#include "bands/freqpeak/freqpeak_kernel.h"
#include "bands/mel/mel_kernel.h"
#include "frame_values.h"

namespace kiv::test {
namespace {

void expect_same(const std::vector<double>& got, const std::vector<double>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t b = 0; b < got.size(); ++b)
    ASSERT_TRUE(same_bits(got[b], expected[b]))
        << "band " << b << ": " << got[b] << ", expected " << expected[b];
}

// Each band on its own: the rising side, then the falling side, in bin order.
std::vector<double> mel_reference(const std::vector<std::int32_t>& edges,
                                  const std::vector<double>& norms, const std::vector<double>& x) {
  const auto n = static_cast<std::int32_t>(x.size());
  std::vector<double> out(norms.size());
  for (std::size_t b = 0; b < norms.size(); ++b) {
    const std::int32_t lo = edges[b], mid = edges[b + 1], hi = edges[b + 2];
    double sum = 0.0;
    for (std::int32_t k = lo; k < std::min(hi, n); ++k) {
      const double weighted =
          k < mid ? (static_cast<double>(k - lo) * x[k]) / static_cast<double>(mid - lo)
                  : (static_cast<double>(hi - k) * x[k]) / static_cast<double>(hi - mid);
      sum += weighted * norms[b];
    }
    out[b] = sum;
  }
  return out;
}

std::vector<double> mel_sums(const std::vector<std::int32_t>& edges,
                             const std::vector<double>& norms, const std::vector<double>& x) {
  std::vector<std::int32_t> bins = edges;
  std::vector<double> freqs(edges.size()), values(edges.size()), w = norms;
  w.resize(edges.size());
  const kiv::bands::mel::FilterTable t{freqs.data(), bins.data(), values.data(), w.data()};
  std::vector<double> out(norms.size());
  kiv::bands::mel::apply(
      t, static_cast<std::int32_t>(norms.size()), static_cast<std::int32_t>(x.size()),
      [&x](std::int32_t k) { return x[k]; }, out.data());
  return out;
}

TEST(FrameLoops, MelSumsEachBandInBinOrder) {
  struct Bank {
    const char* name;
    std::vector<std::int32_t> edges;  // bands + 2
    std::vector<double> norms;        // bands
  };
  std::vector<Bank> banks = {
      {"edges shared by neighbours, some empty sides", {0, 0, 1, 1, 3, 8}, {0.5, 0.25, 0.125, 0.1}},
      {"wide triangles", {0, 5, 13, 30, 64, 140, 300, 520}, {0.3, 0.2, 0.1, 0.07, 0.03, 1e-3}},
      {"edges that fall: each band on its own",
       {0, 9, 4, 12, 30, 20, 40},
       {0.5, 1.5, 2.0, 0.7, 3.0}},
  };
  // A bank as the object builds it, 24 bands at 44.1 kHz, FFT size 1024.
  {
    std::vector<double> freqs(kiv::bands::mel::kTableSize), values(kiv::bands::mel::kTableSize),
        norms(kiv::bands::mel::kTableSize);
    std::vector<std::int32_t> edges(kiv::bands::mel::kTableSize);
    kiv::bands::mel::build({freqs.data(), edges.data(), values.data(), norms.data()}, 24, 44100.0,
                           1024, kiv::bands::mel::mel(22050.0));
    banks.push_back({"24 bands, 44.1 kHz, FFT size 1024",
                     {edges.begin(), edges.begin() + 26},
                     {norms.begin(), norms.begin() + 24}});
  }
  for (const auto& bank : banks)
    for_each_frame(bank.name, [&](const auto& x, const auto&) {
      expect_same(mel_sums(bank.edges, bank.norms, x), mel_reference(bank.edges, bank.norms, x));
    });
}

// Every bin added to its band's sum, one bin after the other.
std::vector<double> bark_reference(const std::vector<std::int32_t>& bands,
                                   const std::vector<double>& x) {
  std::vector<double> sums(kiv::bands::bark::kBands, 0.0);
  for (std::size_t k = 0; k < x.size(); ++k)
    if (bands[k] >= 0) sums[bands[k]] = x[k] * 0.03333333333333333 + sums[bands[k]];
  return sums;
}

TEST(FrameLoops, BarkSumsEachBandInBinOrder) {
  for_each_frame("kiv.bark~", [](const auto& re, const auto& im) {
    const auto n = static_cast<std::int32_t>(re.size());
    // Bins of a frame at 44.1 kHz; and a table whose bands come back (a band
    // left and taken up again, bins outside every band).
    std::vector<std::int32_t> bark_bands(re.size()), mixed_bands(re.size());
    kiv::bands::bark::bin_bands(44100.0, n, bark_bands.data());
    for (std::int32_t k = 0; k < n; ++k) mixed_bands[k] = (k / 3) % 4 == 3 ? -1 : (k * 7) % 5;
    std::vector<double> magnitudes(re.size());
    for (std::size_t k = 0; k < re.size(); ++k)
      magnitudes[k] = std::sqrt(re[k] * re[k] + im[k] * im[k]);
    for (const auto* bands : {&bark_bands, &mixed_bands}) {
      std::vector<double> sums(kiv::bands::bark::kBands);
      kiv::bands::bark::sum_bands(
          bands->data(), n,
          [&re, &im](std::int32_t k) { return std::sqrt(re[k] * re[k] + im[k] * im[k]); },
          sums.data());
      expect_same(sums, bark_reference(*bands, magnitudes));
      kiv::bands::bark::sum_bands(
          bands->data(), n, [&re](std::int32_t k) { return re[k]; }, sums.data());
      expect_same(sums, bark_reference(*bands, re));
    }
  });
}

// The peak scan as one loop over every bin: smoothing, the five-point test
// with early exits, the parabola on the raw maximum next to the peak.
struct Peaks {
  std::int32_t count;
  std::vector<double> positions, heights;
};

Peaks freqpeak_reference(const std::vector<double>& v, double threshold, std::int32_t max_peaks) {
  const auto n = static_cast<std::int32_t>(v.size());
  Peaks r{0, std::vector<double>(v.size()), std::vector<double>(v.size())};
  double s4 = 0.0, s3 = 0.0, s2 = 0.0, s1 = 0.0, v4 = 0.0, v3 = 0.0, v2 = 0.0, v1 = 0.0;
  for (std::int32_t j = 0; j < n; ++j) {
    const double s = 0.5 * s1 + 0.5 * v[j];
    if (j >= 9 && r.count < max_peaks && s2 > threshold && s2 > s4 && s2 > s3 && s2 > s1 &&
        s2 > s) {
      std::int32_t c = j - 2;
      double alpha = v3, beta = v2, gamma = v1;
      if (v1 > v2) {
        c = j - 1;
        alpha = v2;
        beta = v1;
        gamma = v[j];
      } else if (v3 > v2) {
        c = j - 3;
        alpha = v4;
        beta = v3;
        gamma = v2;
      }
      const double p = 0.5 * (alpha - gamma) / (alpha - 2.0 * beta + gamma);
      const double x = static_cast<double>(c) + p;
      r.positions[r.count] = x;
      if (!(x < 0.0 || x >= static_cast<double>(n))) {
        r.heights[r.count] = beta - 0.25 * (alpha - gamma) * p;
        ++r.count;
      }
    }
    s4 = s3;
    s3 = s2;
    s2 = s1;
    s1 = s;
    v4 = v3;
    v3 = v2;
    v2 = v1;
    v1 = v[j];
  }
  return r;
}

TEST(FrameLoops, PeakScanFindsThePeaksOfTheBinLoop) {
  struct Setting {
    double threshold;
    std::int32_t max_peaks;
  } settings[] = {{0.0, 256}, {0.01, 4}, {0.5, 32}, {-1.0, 8}};
  for (const auto& setting : settings) {
    const std::string name = "threshold " + std::to_string(setting.threshold) + ", peaks " +
                             std::to_string(setting.max_peaks);
    for_each_frame(name, [&setting](const auto& re, const auto& im) {
      const auto n = static_cast<std::int32_t>(re.size());
      std::vector<double> power(re.size());
      for (std::size_t k = 0; k < re.size(); ++k) power[k] = re[k] * re[k] + im[k] * im[k];
      const Peaks expected = freqpeak_reference(power, setting.threshold, setting.max_peaks);
      std::vector<double> positions(re.size()), heights(re.size());
      const std::int32_t count = kiv::bands::freqpeak::scan(
          n, [&re, &im](std::int32_t k) { return re[k] * re[k] + im[k] * im[k]; },
          {setting.threshold, setting.max_peaks}, positions.data(), heights.data());
      ASSERT_EQ(count, expected.count);
      for (std::int32_t i = 0; i < count; ++i) {
        ASSERT_TRUE(same_bits(positions[i], expected.positions[i])) << "peak " << i;
        ASSERT_TRUE(same_bits(heights[i], expected.heights[i])) << "peak " << i;
      }
    });
  }
}

}  // namespace
}  // namespace kiv::test
