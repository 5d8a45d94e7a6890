// The default pitch chain follows each frame's level: the energy of a
// frame's samples however the input comes, no pitch answer that changes when
// the recording is scaled, and no pitch from a frame none of whose peaks
// stands near its level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "tools/analysis/analysis.h"
#include "tools/analysis/frame_energy.h"

namespace kiv::tool::analysis {
namespace {

using test::HostTest;

TEST(FrameEnergyTest, SumsEachFrameWhateverTheBlocks) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> sample(-1.0, 1.0);
  std::vector<double> x(5000);
  for (double& v : x) v = sample(random);
  struct Case {
    const char* name;
    std::int64_t offset;
    std::int32_t hop, size;
  } cases[] = {
      {"frames larger than the hop, zeros before the start", -1536, 256, 4096},
      {"frames starting inside the input", 384, 256, 256},
      {"a hop longer than the frame", -32, 256, 64},
      {"a frame longer than the input", -2000, 700, 8192},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int64_t frames = (static_cast<std::int64_t>(x.size()) + c.hop - 1) / c.hop;
    std::vector<double> reference;
    for (std::size_t block :
         {std::size_t{5000}, std::size_t{1}, std::size_t{63}, std::size_t{700}}) {
      FrameEnergy energy(c.offset, c.hop, c.size);
      std::size_t fed = 0;
      std::vector<double> sums;
      for (std::int64_t i = 0; i < frames; ++i) {
        // The frame's samples in, as the container needs them, then a block
        // more or the rest.
        const auto end = static_cast<std::size_t>(
            std::clamp<std::int64_t>(c.offset + i * c.hop + c.size, 0, x.size()));
        while (fed < end) {
          const std::size_t n = std::min(block, x.size() - fed);
          energy.add(std::span(x).subspan(fed, n));
          fed += n;
        }
        sums.push_back(energy.frame(i));
        double plain = 0.0;
        for (std::int64_t p = c.offset + i * c.hop; p < c.offset + i * c.hop + c.size; ++p)
          if (p >= 0 && p < static_cast<std::int64_t>(x.size()))
            plain += x[static_cast<std::size_t>(p)] * x[static_cast<std::size_t>(p)];
        EXPECT_NEAR(sums.back(), plain, 1e-12 * plain) << "frame " << i;
      }
      if (reference.empty())
        reference = sums;
      else
        EXPECT_EQ(std::memcmp(sums.data(), reference.data(), sums.size() * sizeof(double)), 0)
            << "blocks of " << block;
    }
  }
}

// The share of a frame's energy a listed peak stands for, in both input
// modes, and the peaks at harmonics of a pitch that the voicing adds up.
TEST(VoicingTest, HarmonicShareAddsThePeaksAtHarmonicsOfThePitch) {
  for (const auto input : {host::SpectralInput::kRealImag, host::SpectralInput::kAmplitude}) {
    SCOPED_TRACE(input == host::SpectralInput::kRealImag ? "powers" : "magnitudes");
    AnalysisSettings settings;
    settings.input = input;
    const PeakLevel level(settings.pitch_fft_size, settings.window,
                          input == host::SpectralInput::kRealImag);
    const double energy = 123.0;
    // A peak holding this share of the frame's energy.
    const auto amp = [&](double share) {
      return level.list_amplitude(energy, -10.0 * std::log10(share));
    };
    EXPECT_NEAR(level.energy_share(energy, amp(0.3)), 0.3, 1e-12);
    EXPECT_EQ(level.energy_share(0.0, 0.1), 0.0);
    struct Case {
      const char* name;
      std::vector<ListPeak> peaks;
      double f0, expected;
    } cases[] = {
        {"the first three harmonics",
         {{200, amp(0.3)}, {400, amp(0.3)}, {600, amp(0.3)}},
         200,
         0.9},
        {"4 % off the second harmonic counts", {{200, amp(0.5)}, {416, amp(0.25)}}, 200, 0.75},
        {"5 % off does not", {{200, amp(0.5)}, {420, amp(0.25)}}, 200, 0.5},
        {"a peak below the pitch is no harmonic", {{100, amp(0.5)}, {200, amp(0.2)}}, 200, 0.2},
        {"a high harmonic within a quarter of the pitch", {{4040, amp(0.1)}}, 200, 0.1},
        {"one more than a quarter off", {{4060, amp(0.1)}}, 200, 0.0},
        {"no pitch", {{200, amp(0.5)}}, 0.0, 0.0},
        {"no peaks", {}, 200, 0.0},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_NEAR(harmonic_share(c.peaks, c.f0, level, energy), c.expected, 1e-12);
    }
  }
}

struct Pitches {
  std::vector<double> fund, virtfund;  // NaN where the cell is empty
  std::vector<double> peak_count;
  std::vector<double> voiced, confidence;  // empty without the columns
};

class PitchLevelTest : public HostTest {
 protected:
  Pitches analyse(const AnalysisSettings& settings, const std::vector<double>& sound) {
    std::vector<std::string> notes;
    Analysis analysis(host, settings, 44100.0, notes);
    const auto& cols = analysis.columns();
    const auto column = [&](const char* name) {
      return static_cast<std::size_t>(std::find(cols.begin(), cols.end(), name) - cols.begin());
    };
    const std::size_t fund = column("fund_pitch"), virt = column("virtfund");
    const std::size_t voiced = column("voiced");
    if (voiced < cols.size()) {
      // Beside kiv.fund's columns.
      EXPECT_EQ(voiced, column("fund_amp") + 1);
      EXPECT_EQ(column("pitch_confidence"), voiced + 1);
    }
    std::vector<std::size_t> amps;
    for (std::size_t k = 0; k < cols.size(); ++k)
      if (cols[k].rfind("freqpeak_amp_", 0) == 0) amps.push_back(k);
    Pitches p;
    const auto on_row = [&](std::span<const double> v, std::span<const std::uint8_t> present,
                            const FrameView&) {
      p.fund.push_back(present[fund] ? v[fund] : NAN);
      p.virtfund.push_back(virt < cols.size() && present[virt] ? v[virt] : NAN);
      double count = 0;
      for (std::size_t k : amps) count += present[k] && v[k] > 0.0;
      p.peak_count.push_back(count);
      if (voiced < cols.size()) {
        EXPECT_TRUE(present[voiced] && present[voiced + 1]);
        p.voiced.push_back(v[voiced]);
        p.confidence.push_back(v[voiced + 1]);
      }
    };
    for (std::size_t at = 0; at < sound.size(); at += 3000)
      analysis.process(std::span(sound).subspan(at, std::min<std::size_t>(3000, sound.size() - at)),
                       on_row);
    analysis.finish(on_row);
    return p;
  }
};

// A note on G3 with eight partials falling away, a vibrato and a little
// noise, then a fade into the noise: peaks near the threshold in every frame.
std::vector<double> note_in_noise() {
  std::mt19937 random(11);
  std::normal_distribution<double> noise(0.0, 0.003);
  std::vector<double> x(44100);
  double phase = 0.0;
  for (std::size_t j = 0; j < x.size(); ++j) {
    const double t = static_cast<double>(j) / 44100.0;
    phase += 2.0 * M_PI * 196.0 * (1.0 + 0.01 * std::sin(2.0 * M_PI * 5.0 * t)) / 44100.0;
    const double envelope = t < 0.6 ? 0.5 : 0.5 * std::exp(-(t - 0.6) * 15.0);
    double v = 0.0;
    for (int h = 1; h <= 8; ++h) v += std::sin(h * phase) / h;
    x[j] = envelope * v + noise(random);
  }
  return x;
}

// Scaling the input by any factor from -40 dB to 0 dB changes no pitch
// answer: the same frames have a pitch, kiv.fund's is the same and
// kiv.virtfund's differs only by rounding, whatever the peaks' FFT size and
// the input mode. (With the threshold at a fixed level, the quietest of
// these lost most of their peaks.)
TEST_F(PitchLevelTest, ScalingTheInputChangesNoPitch) {
  const std::vector<double> note = note_in_noise();
  struct Case {
    const char* name;
    std::int32_t pitch_fft;
    host::SpectralInput input;
  } cases[] = {
      {"peaks at 4096", 4096, host::SpectralInput::kRealImag},
      {"one container", 1024, host::SpectralInput::kRealImag},
      {"amplitudes", 4096, host::SpectralInput::kAmplitude},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnalysisSettings s;
    s.pitch_fft_size = c.pitch_fft;
    s.input = c.input;
    s.objects = default_objects(s);
    const Pitches loud = analyse(s, note);
    std::size_t pitched = 0;
    for (double f : loud.fund) pitched += !std::isnan(f);
    EXPECT_GT(pitched, loud.fund.size() / 2);
    for (double db : {-0.5, -7.0, -20.0, -33.3, -40.0}) {
      SCOPED_TRACE(db);
      std::vector<double> quiet(note);
      for (double& v : quiet) v *= std::pow(10.0, db / 20.0);
      const Pitches p = analyse(s, quiet);
      ASSERT_EQ(p.fund.size(), loud.fund.size());
      for (std::size_t i = 0; i < p.fund.size(); ++i) {
        EXPECT_EQ(p.peak_count[i], loud.peak_count[i]) << "frame " << i;
        EXPECT_EQ(std::isnan(p.fund[i]), std::isnan(loud.fund[i])) << "frame " << i;
        if (!std::isnan(p.fund[i])) {
          EXPECT_EQ(p.fund[i], loud.fund[i]) << "frame " << i;
        }
        ASSERT_EQ(std::isnan(p.virtfund[i]), std::isnan(loud.virtfund[i])) << "frame " << i;
        if (!std::isnan(p.virtfund[i])) {
          EXPECT_NEAR(p.virtfund[i], loud.virtfund[i], 1e-9 * loud.virtfund[i]) << "frame " << i;
        }
      }
    }
  }
}

// A partial is listed when it holds more than a share of 10^-4.8 of the
// frame's energy; the pitch estimators take a frame only when one of its
// peaks holds a share of 1 %. Here most of the energy lies at 20 Hz, below
// the lowest peak bin, and a partial at 440 Hz holds the share given.
TEST_F(PitchLevelTest, PitchOnlyFromPeaksNearTheFramesLevel) {
  struct Case {
    double share;
    bool listed, pitched;
  } cases[] = {
      {0.04, true, true},
      {0.0025, true, false},
      {1e-6, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.share);
    std::vector<double> x(30000);
    for (std::size_t j = 0; j < x.size(); ++j) {
      const double t = static_cast<double>(j) / 44100.0;
      x[j] =
          std::sin(2.0 * M_PI * 20.0 * t) + std::sqrt(c.share) * std::sin(2.0 * M_PI * 440.0 * t);
    }
    AnalysisSettings s;
    s.objects = default_objects(s);
    const Pitches p = analyse(s, x);
    int frames = 0;
    for (std::size_t i = 0; i < p.fund.size(); ++i) {
      const double time = (static_cast<double>(i) * s.hop_size() + s.fft_size / 2) / 44100.0;
      if (time < 0.1 || time > 0.55) continue;  // whole windows of the sound only
      ++frames;
      EXPECT_EQ(p.peak_count[i] > 0, c.listed) << "frame " << i;
      EXPECT_EQ(!std::isnan(p.fund[i]), c.pitched) << "frame " << i;
      EXPECT_EQ(!std::isnan(p.virtfund[i]), c.pitched) << "frame " << i;
      if (c.pitched) {
        EXPECT_NEAR(p.virtfund[i], 440.0, 440.0 * 0.02) << "frame " << i;
      }
    }
    EXPECT_GT(frames, 50);
  }
}

// The default chain calls a note voiced and noise not, at any level; the
// voicing columns come only with the default kiv.freqpeak~ and kiv.fund.
TEST_F(PitchLevelTest, VoicingTellsANoteFromNoise) {
  std::mt19937 random(5);
  std::normal_distribution<double> gauss(0.0, 1.0);
  std::vector<double> white(30000), tone(30000);
  for (std::size_t j = 0; j < tone.size(); ++j) {
    white[j] = 0.3 * gauss(random);
    const double phase = 2.0 * M_PI * 220.0 * static_cast<double>(j) / 44100.0;
    for (int h = 1; h <= 6; ++h) tone[j] += 0.4 * std::sin(h * phase) / h;
  }
  struct Case {
    const char* name;
    const std::vector<double>& sound;
    double gain;
    bool voiced;
  } cases[] = {
      {"a tone", tone, 1.0, true},
      {"the tone 40 dB down", tone, 0.01, true},
      {"white noise", white, 1.0, false},
      {"white noise 40 dB down", white, 0.01, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> x(c.sound);
    for (double& v : x) v *= c.gain;
    AnalysisSettings s;
    s.objects = default_objects(s);
    const Pitches p = analyse(s, x);
    ASSERT_EQ(p.voiced.size(), p.fund.size());
    int frames = 0;
    for (std::size_t i = 0; i < p.fund.size(); ++i) {
      const double time = (static_cast<double>(i) * s.hop_size() + s.fft_size / 2) / 44100.0;
      if (time < 0.1 || time > 0.55) continue;  // whole windows of the sound only
      ++frames;
      EXPECT_EQ(p.voiced[i], c.voiced ? 1.0 : 0.0) << "frame " << i;
      EXPECT_EQ(p.voiced[i] == 1.0, p.confidence[i] >= kVoicedShare) << "frame " << i;
      if (c.voiced) {
        // Six harmonics and nothing else; a peak's height between two bins
        // falls short of the sinusoid's by up to 1.4 dB.
        EXPECT_GT(p.confidence[i], 0.7) << "frame " << i;
        EXPECT_EQ(p.fund[i], 57.0) << "frame " << i;  // A3
      }
    }
    EXPECT_GT(frames, 50);
  }
  AnalysisSettings given;
  given.objects = {{"kiv.freqpeak~ @autolength 1", {}}, {"kiv.fund", {}}};
  EXPECT_TRUE(analyse(given, tone).voiced.empty());
}

}  // namespace
}  // namespace kiv::tool::analysis
