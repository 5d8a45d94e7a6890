// Writes the benchmark's test sound: a mono 16-bit WAV file at 44.1 kHz of
// the length asked for, a melody of harmonic notes (a new note every half
// second, eight partials, a decaying envelope) over quiet noise, the same on
// every run.
//
//   kiv_bench_sound OUT.wav SECONDS
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kiv_bench_sound OUT.wav SECONDS\n");
    return 64;
  }
  const int rate = 44100;
  const double seconds = std::atof(argv[2]);
  if (!(seconds > 0.0)) {
    std::fprintf(stderr, "kiv_bench_sound: SECONDS must be above 0\n");
    return 64;
  }
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(argv[1], SFM_WRITE, &info);
  if (!f) {
    std::fprintf(stderr, "kiv_bench_sound: %s\n", sf_strerror(nullptr));
    return 73;
  }
  const int melody[] = {57, 60, 64, 69, 67, 64, 62, 59, 55, 52, 57, 72, 45, 48, 76, 40};
  const auto total = static_cast<std::int64_t>(seconds * rate);
  const std::int64_t note_length = rate / 2;
  std::uint64_t state = 1;
  std::vector<double> block;
  for (std::int64_t start = 0; start < total; start += note_length) {
    const std::int64_t count = std::min(note_length, total - start);
    const int pitch = melody[(start / note_length) % std::size(melody)];
    const double f0 = 440.0 * std::pow(2.0, (pitch - 69) / 12.0);
    block.assign(static_cast<std::size_t>(count), 0.0);
    for (std::int64_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / rate;
      double v = 0.0;
      for (int h = 1; h <= 8 && h * f0 < rate / 2; ++h)
        v += std::sin(2.0 * std::numbers::pi * h * f0 * t) / h;
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      const double noise = static_cast<double>(state >> 11) * 0x1.0p-53 - 0.5;
      block[static_cast<std::size_t>(i)] = 0.3 * v * std::exp(-3.0 * t) + 0.01 * noise;
    }
    sf_write_double(f, block.data(), count);
  }
  sf_close(f);
  return 0;
}
