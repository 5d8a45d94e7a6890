// kiv analyze with the peaks in a container of their own FFT size: its
// frames are centred on the row times, only the peak columns and what is
// taken from them change, and a low note gets its fundamental.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "program_runner.h"

namespace kiv::test {
namespace {

bool peak_column(const std::string& name) {
  for (const char* prefix : {"freqpeak", "fund_", "voiced", "pitch_confidence", "virtfund",
                             "peak_decrease", "pitch_slope"})
    if (name.rfind(prefix, 0) == 0) return true;
  return false;
}

Table analyze(const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"analyze", "-q"};
  args.insert(args.end(), extra.begin(), extra.end());
  const Outcome r = run_kiv(args);
  EXPECT_EQ(r.code, 0) << r.err;
  return parse_csv(r.out);
}

// Frame i of the peaks' container holds the P samples centred on the centre
// of frame i of the main one, zeros outside the input. A file made of those
// windows one after the other, analysed with --fft P and a hop of P, must
// give the same peaks row by row.
TEST(KivAnalyzePitch, PeakFramesAreCentredOnTheRowTimes) {
  const int sr = 8000;
  // A glide with a little noise, of a length no hop divides.
  std::vector<double> x(3237);
  double phase = 0.0;
  for (std::size_t j = 0; j < x.size(); ++j) {
    phase += 2.0 * M_PI * (300.0 + 0.25 * static_cast<double>(j)) / sr;
    x[j] = 0.4 * std::sin(phase) + 0.2 * std::sin(3.0 * phase) +
           0.01 * std::sin(0.37 * static_cast<double>(j * j % 1013));
  }
  TempDir dir;
  const auto input = dir / "glide.wav";
  const int format = SF_FORMAT_WAV | SF_FORMAT_DOUBLE;
  write_sound(input, x, 1, sr, format);

  struct Case {
    int fft, overlap, pitch;
  } cases[] = {
      {256, 4, 1024},  // larger: zeros before the start
      {1024, 4, 256},  // smaller: the window starts inside the main one
      {256, 1, 64},    // a hop longer than the peaks' window
      {64, 2, 4096},   // a window longer than the whole input
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.fft) + "/" + std::to_string(c.overlap) + " peaks " +
                 std::to_string(c.pitch));
    const int hop = c.fft / c.overlap;
    const Table a = analyze({input.string(), "--fft", std::to_string(c.fft), "--overlap",
                             std::to_string(c.overlap), "--pitch-fft", std::to_string(c.pitch),
                             "-x", "kiv.freqpeak~ @peaks 8", "-x", "kiv.fund"});
    const std::size_t rows = (x.size() + hop - 1) / hop;
    ASSERT_EQ(a.rows.size(), rows);
    std::vector<double> windows;
    for (std::size_t i = 0; i < rows; ++i) {
      EXPECT_EQ(a.number(i, "time"), (static_cast<double>(i) * hop + c.fft / 2) / sr) << i;
      const long start = static_cast<long>(i) * hop + c.fft / 2 - c.pitch / 2;
      for (long j = start; j < start + c.pitch; ++j)
        windows.push_back(j >= 0 && j < static_cast<long>(x.size()) ? x[j] : 0.0);
    }
    const auto reference = dir / "windows.wav";
    write_sound(reference, windows, 1, sr, format);
    const Table b = analyze({reference.string(), "--fft", std::to_string(c.pitch), "--overlap", "1",
                             "--pitch-fft", std::to_string(c.pitch), "-x", "kiv.freqpeak~ @peaks 8",
                             "-x", "kiv.fund"});
    ASSERT_EQ(b.rows.size(), rows);
    ASSERT_EQ(a.columns, b.columns);
    bool some_peak = false;
    for (std::size_t i = 0; i < rows; ++i) {
      for (std::size_t k = 2; k < a.columns.size(); ++k)
        EXPECT_EQ(a.rows[i][k], b.rows[i][k]) << a.columns[k] << " in frame " << i;
      some_peak = some_peak || a.number(i, "freqpeak_amp_1") > 0.0;
    }
    EXPECT_TRUE(some_peak);
  }
}

TEST(KivAnalyzePitch, OnlyThePeakColumnsFollowThePeaksFftSize) {
  const Table one = analyze({"--pitch-fft", "1024"});  // the main FFT size: one container
  const Table two = analyze({});
  ASSERT_EQ(one.columns, two.columns);
  ASSERT_EQ(one.rows.size(), two.rows.size());
  std::size_t changed = 0;
  for (std::size_t i = 0; i < one.rows.size(); ++i)
    for (std::size_t k = 0; k < one.columns.size(); ++k) {
      if (peak_column(one.columns[k]))
        changed += one.rows[i][k] != two.rows[i][k];
      else
        EXPECT_EQ(one.rows[i][k], two.rows[i][k]) << one.columns[k] << " in frame " << i;
    }
  EXPECT_GT(changed, 0u);
}

TEST(KivAnalyzePitch, MetadataGivesBothSizesAndThePitchChainsRule) {
  struct Case {
    std::vector<std::string> args;
    int fft, pitch;
    bool default_chain;
  } cases[] = {
      {{}, 1024, 4096, true},
      {{"--pitch-fft", "1024"}, 1024, 1024, true},
      {{"--fft", "256", "--pitch-fft", "2048"}, 256, 2048, true},
      {{"-x", "kiv.freqpeak~ @threshold 0.5", "-x", "kiv.fund"}, 1024, 4096, false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::vector<std::string> args = {"analyze", "-q", "-o", (dir / "t.json").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome r = run_kiv(args);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto meta = nlohmann::json::parse(read_file(dir / "t.json")).at("metadata");
    EXPECT_EQ(meta.at("fft_size"), c.fft);
    EXPECT_EQ(meta.at("pitch_fft_size"), c.pitch);
    // The default kiv.freqpeak~'s threshold is set for each frame: the box
    // gives none, the rule stands beside the objects.
    EXPECT_EQ(meta.contains("pitch_chain"), c.default_chain);
    if (!c.default_chain) continue;
    const auto& rule = meta.at("pitch_chain");
    EXPECT_EQ(rule.at("peak_threshold_below_level_db"), 48.0);
    EXPECT_EQ(rule.at("pitch_peaks_below_level_db"), 20.0);
    EXPECT_EQ(rule.at("virtfund_partials"), 3);
    EXPECT_EQ(rule.at("virtfund_below_strongest_db"), 15.0);
    const auto& objects = meta.at("objects");
    EXPECT_NE(std::find(objects.begin(), objects.end(), "kiv.freqpeak~ @autolength 1"),
              objects.end());
  }
}

// G2 (98 Hz) lies below bin 7 of a 1024-point frame at 44.1 kHz: only the
// larger peaks' frames list its fundamental.
TEST(KivAnalyzePitch, LowNoteGetsItsFundamental) {
  TempDir dir;
  const auto input = dir / "g2.wav";
  write_sound(input, harmonic_tone(98.0, 6, 0.2, 1.0, 44100), 1, 44100,
              SF_FORMAT_WAV | SF_FORMAT_PCM_24);
  struct Case {
    const char* pitch_fft;
    bool lists_the_fundamental;
  } cases[] = {{"4096", true}, {"1024", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pitch_fft);
    const Table t = analyze({input.string(), "--pitch-fft", c.pitch_fft});
    int frames = 0;
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
      const double time = t.number(i, "time");
      if (time < 0.1 || time > 0.9) continue;  // whole windows of the note only
      ++frames;
      SCOPED_TRACE(time);
      const double lowest = t.number(i, "freqpeak_freq_1");
      if (c.lists_the_fundamental) {
        EXPECT_NEAR(lowest, 98.0, 0.15 * 44100.0 / 4096);
        EXPECT_EQ(t.number(i, "fund_pitch"), 43.0);
        EXPECT_NEAR(t.number(i, "virtfund"), 98.0, 98.0 * 0.02);
      } else {
        EXPECT_FALSE(t.number(i, "freqpeak_amp_1") > 0.0 && std::abs(lowest - 98.0) < 10.0);
      }
    }
    EXPECT_GT(frames, 100);
  }
}

TEST(KivAnalyzePitch, PeaksFftSizeIsAPowerOfTwoFrom16To65536) {
  for (const char* size : {"1000", "8", "131072"}) {
    const Outcome r = run_kiv({"analyze", "-q", "--pitch-fft", size});
    EXPECT_EQ(r.code, 64) << size << ": " << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("--pitch-fft"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace kiv::test
