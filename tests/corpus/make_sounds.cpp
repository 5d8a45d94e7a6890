// Writes the well-formed sounds the hostile corpus is cut from: a second of
// a noisy tone at 8 kHz, mono, as FLAC, OGG Vorbis, AIFF and AU.
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <vector>

// Synthesizes one buffer in memory and writes it once per format into the folder given on the
// command line, which must already exist because sf_open creates no directories. Wrong usage
// returns 64; the first file that cannot be opened returns 73 and leaves those already written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 64;
  }
  const std::string dir = argv[1];
  constexpr int kRate = 8000;
  // 3 * 8000 gives 24000 samples, three seconds of sound.
  std::vector<double> s(3 * kRate);
  // The fixed seed repeats the same noise sequence on each run.
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> noise(-0.1, 0.1);
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = 0.3 * std::sin(2.0 * std::numbers::pi * 440.0 * static_cast<double>(i) / kRate) +
           noise(rng);
  const struct {
    const char* name;
    int format;
  } files[] = {
      {"base.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
      {"base.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
      {"base.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
      {"base.au", SF_FORMAT_AU | SF_FORMAT_PCM_16},
  };
  for (const auto& f : files) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = f.format;
    const std::string path = dir + "/" + f.name;
    SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!out) {
      // With no handle to ask, a null argument fetches the error of the failed open.
      std::fprintf(stderr, "%s: %s\n", path.c_str(), sf_strerror(nullptr));
      return 73;
    }
    sf_writef_double(out, s.data(), static_cast<sf_count_t>(s.size()));
    sf_close(out);
  }
  return 0;
}
