// The time-domain side of pfft~: windows, the transform handed to the inner
// objects, the frames cut from the input and their time stamps.
#include "pfft.h"

#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>
#include <random>
#include <stdexcept>

#include "host_fixture.h"

namespace kiv::test {
namespace {

using host::Pfft;
using host::SpectralInput;
using host::Window;

TEST(PfftWindow, PeriodicFormsAtFourPoints) {
  struct Case {
    Window window;
    std::vector<double> expected;
  } cases[] = {
      {Window::kRect, {1.0, 1.0, 1.0, 1.0}},
      {Window::kHann, {0.0, 0.5, 1.0, 0.5}},
      {Window::kHamming, {0.08, 0.54, 1.0, 0.54}},
      {Window::kBlackman, {0.0, 0.34, 1.0, 0.34}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(host::window_name(c.window));
    const auto w = host::make_window(c.window, 4);
    ASSERT_EQ(w.size(), 4u);
    // cos(π/2) is not exactly 0 and 0.42 − 0.5 + 0.08 leaves a residue:
    // a few units of 1e-16.
    for (std::size_t j = 0; j < 4; ++j) EXPECT_NEAR(w[j], c.expected[j], 1e-15) << j;
    EXPECT_EQ(host::window_from_name(host::window_name(c.window)), c.window);
  }
  EXPECT_FALSE(host::window_from_name("kaiser"));
}

TEST(PfftFrames, CountIsTheHopsThatStartInsideTheInput) {
  struct Case {
    std::int64_t samples;
    std::int32_t hop;
    std::int64_t frames;
  } cases[] = {{0, 4, 0},      {1, 4, 1},
               {4, 4, 1},      {5, 4, 2},
               {10, 4, 3},     {7, 1, 7},
               {1000, 256, 4}, {INT64_MAX, 256, INT64_MAX / 256 + 1}};  // no overflow at the top
  for (const auto& c : cases)
    EXPECT_EQ(Pfft::frame_count(c.samples, c.hop), c.frames) << c.samples << " / " << c.hop;
}

TEST(PfftFrames, RefusesSizesTheContainerCannotTake) {
  host::Host h(package_dir());
  h.set_echo(false);
  struct Case {
    std::int32_t fft, hop;
    double sr;
  } cases[] = {{12, 4, 8.0}, {0, 1, 8.0},   {131072, 1024, 8.0},
               {16, 0, 8.0}, {16, 17, 8.0}, {16, 4, 0.0}};
  for (const auto& c : cases)
    EXPECT_THROW(Pfft({c.fft, c.hop, c.sr, Window::kHann}), std::invalid_argument)
        << c.fft << " " << c.hop << " " << c.sr;
}

class PfftTest : public HostTest {};

// The power of X[k] = Σ w[j] x[j] e^(−2πijk/N), summed in long double.
std::vector<double> dft_power(const std::vector<double>& frame, const std::vector<double>& w) {
  const std::size_t n = frame.size();
  std::vector<double> power(n / 2);
  for (std::size_t k = 0; k < n / 2; ++k) {
    std::complex<long double> sum = 0;
    for (std::size_t j = 0; j < n; ++j) {
      const long double phase =
          -2.0L * std::numbers::pi_v<long double> * static_cast<long double>(j * k % n) / n;
      sum += static_cast<long double>(w[j] * frame[j]) * std::polar(1.0L, phase);
    }
    power[k] = static_cast<double>(std::norm(sum));
  }
  return power;
}

TEST_F(PfftTest, HandsEveryHopTheWindowedSpectrumWithZerosPastTheEnd) {
  const std::int32_t n = 16, hop = 4;
  const double sr = 1000.0;
  Pfft pfft({n, hop, sr, Window::kHann});
  t_object* energy = host.create("kiv.energy~", &pfft.container());
  ASSERT_NE(energy, nullptr);
  const int index = pfft.add(energy, SpectralInput::kRealImag);
  pfft.start();

  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> x(37);  // the last frames run past the end
  for (double& v : x) v = u(rng);
  const auto w = host::make_window(Window::kHann, n);

  std::vector<std::vector<double>> got;
  std::vector<double> times;
  const auto on_frame = [&](std::int64_t i, double time) {
    EXPECT_EQ(i, static_cast<std::int64_t>(got.size()));
    const auto out = pfft.chain().output(index, 0);
    got.emplace_back(out.begin(), out.begin() + n / 2);
    times.push_back(time);
  };
  // Blocks of uneven lengths, as a file reader hands them over.
  std::size_t at = 0;
  for (std::size_t len : {3u, 11u, 1u, 22u}) {
    pfft.process(std::span<const double>(x.data() + at, len), on_frame);
    at += len;
  }
  pfft.finish(on_frame);
  ASSERT_EQ(got.size(), 10u);  // ceil(37 / 4)
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    std::vector<double> frame(n, 0.0);
    for (std::int32_t j = 0; j < n; ++j)
      if (i * hop + j < x.size()) frame[j] = x[i * hop + j];
    const auto expected = dft_power(frame, w);
    double scale = 0.0;
    for (double e : expected) scale = std::max(scale, e);
    // The transform rounds each of its log2(16) stages: a few units of
    // 1e-16 of the largest power.
    for (std::int32_t k = 0; k < n / 2; ++k)
      EXPECT_NEAR(got[i][k], expected[k], 1e-13 * scale + 1e-300) << k;
    EXPECT_EQ(times[i], (static_cast<double>(i) * hop + n / 2) / sr);
  }
}

TEST_F(PfftTest, AmplitudeInputFeedsMagnitudesToTheLeftInletAlone) {
  const std::int32_t n = 8;
  Pfft pfft({n, n, 8.0, Window::kRect});
  t_object* stats = host.create("kiv.ampstats~", &pfft.container());
  t_object* energy = host.create("kiv.energy~", &pfft.container());
  if (!stats) GTEST_SKIP() << "waits for kiv.ampstats~";
  const int s = pfft.add(stats, SpectralInput::kAmplitude);
  const int e = pfft.add(energy, SpectralInput::kAmplitude);
  pfft.start();
  // A constant 1 under the rectangular window: X[0] = 8, every other bin 0.
  const std::vector<double> ones(n, 1.0);
  int frames = 0;
  pfft.process(ones, [&](std::int64_t, double) {
    ++frames;
    EXPECT_EQ(pfft.real()[0], 8.0);
    EXPECT_NEAR(pfft.chain().output(s, 2)[0], 8.0, 1e-14);  // maximum magnitude
    EXPECT_NEAR(pfft.chain().output(s, 3)[0], 8.0, 1e-12);  // sum of the magnitudes
    // The energy object has no amplitude routine: zeros.
    EXPECT_EQ(pfft.chain().output(e, 0)[0], 0.0);
  });
  pfft.finish([&](std::int64_t, double) {});
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(pfft.frames_done(), 1);
}

TEST_F(PfftTest, ObjectsOfBothInputModesReadOneSpectrum) {
  const std::int32_t n = 8;
  Pfft pfft({n, n, 8.0, Window::kRect});
  t_object* reim = host.create("kiv.energy~", &pfft.container());
  t_object* amp = host.create("kiv.ampstats~", &pfft.container());
  t_object* reim2 = host.create("kiv.energy~", &pfft.container());
  if (!amp) GTEST_SKIP() << "waits for kiv.ampstats~";
  const int e1 = pfft.add(reim, SpectralInput::kRealImag);
  const int s = pfft.add(amp, SpectralInput::kAmplitude);
  const int e2 = pfft.add(reim2, SpectralInput::kRealImag);
  pfft.start();
  // x[j] = cos(2πj/8) + 0.5 sin(4πj/8) under the rectangular window: bin 1
  // is 4 (real), bin 2 is −2i, the others 0 up to rounding.
  std::vector<double> x(n);
  for (std::int32_t j = 0; j < n; ++j)
    x[j] =
        std::cos(2.0 * std::numbers::pi * j / n) + 0.5 * std::sin(4.0 * std::numbers::pi * j / n);
  pfft.process(x, [&](std::int64_t, double) {
    for (int e : {e1, e2}) {
      const auto power = pfft.chain().output(e, 0);
      EXPECT_NEAR(power[1], 16.0, 1e-12);
      EXPECT_NEAR(power[2], 4.0, 1e-12);
    }
    EXPECT_NEAR(pfft.chain().output(s, 2)[0], 4.0, 1e-12);  // maximum magnitude
    EXPECT_NEAR(pfft.chain().output(s, 3)[0], 6.0, 1e-12);  // sum of the magnitudes
  });
  pfft.finish([&](std::int64_t, double) {});
  EXPECT_EQ(pfft.frames_done(), 1);
}

TEST_F(PfftTest, ObjectsReadTheContainersSizes) {
  Pfft pfft({32, 8, 44100.0, Window::kHann});
  t_object* rolloff = host.create("kiv.rolloff~ @rolloff 0.5", &pfft.container());
  if (!rolloff) GTEST_SKIP() << "waits for kiv.rolloff~";
  const int r = pfft.add(rolloff, SpectralInput::kAmplitude);
  pfft.start();
  // A sinusoid on bin 8 of 32: the rolloff bin is 8, the overlap 4, so
  // the object reports (8 / 4) × (44100 / 16).
  std::vector<double> x(32);
  for (std::size_t j = 0; j < x.size(); ++j)
    x[j] = std::cos(2.0 * std::numbers::pi * 8.0 * j / 32.0);
  std::vector<double> values;
  pfft.process(x, [&](std::int64_t, double) { values.push_back(pfft.chain().output(r, 0)[0]); });
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0], 2.0 * 44100.0 / 16.0);
}

// Bins written for a reader on another thread are the same bits as bins
// kept here: at a size with one bin, with an odd and an even count of
// bins, and into arrays that do not start on a pair of bins.
TEST(PfftFrames, BinsForAnotherThreadAreTheSameBits) {
  struct Case {
    std::int32_t n, hop;
    std::size_t offset;  // doubles past an aligned start
  };
  for (const Case c : {Case{2, 1, 0}, Case{8, 2, 0}, Case{8, 2, 1}, Case{64, 16, 0},
                       Case{4096, 256, 0}, Case{4096, 256, 1}}) {
    host::Frames here(c.n, c.hop, Window::kHann), apart(c.n, c.hop, Window::kHann);
    std::mt19937_64 random(static_cast<std::uint64_t>(c.n));
    std::uniform_real_distribution<double> sample(-1.0, 1.0);
    std::vector<double> x(static_cast<std::size_t>(3 * c.n));
    for (double& v : x) v = sample(random);
    here.feed(x);
    apart.feed(x);
    const auto bins = static_cast<std::size_t>(c.n / 2);
    std::vector<double> a(bins + 2), b(bins + 2), a_im(bins + 2), b_im(bins + 2);
    for (int frame = 0; frame < 3; ++frame) {
      SCOPED_TRACE(testing::Message()
                   << "N " << c.n << ", offset " << c.offset << ", frame " << frame);
      ASSERT_TRUE(here.frame_ready());
      here.transform(a.data() + c.offset, a_im.data() + c.offset);
      apart.transform(b.data() + c.offset, b_im.data() + c.offset,
                      host::BinStores::kForAnotherThread);
      EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(double)), 0);
      EXPECT_EQ(std::memcmp(a_im.data(), b_im.data(), a_im.size() * sizeof(double)), 0);
      here.feed(std::span<const double>(x).subspan(static_cast<std::size_t>(c.n)));
      apart.feed(std::span<const double>(x).subspan(static_cast<std::size_t>(c.n)));
    }
  }
}

}  // namespace
}  // namespace kiv::test
