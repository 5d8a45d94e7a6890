// Every byte the kiv program writes, over a set of runs, compared with the
// outputs kept in expected/: the exit code, standard output and standard
// error of each run. Outputs up to kKeepWhole bytes are kept whole
// (expected/NAME.out), larger ones as their SHA-256 digest and length
// (expected/NAME.sha256). With KIV_GOLDEN_UPDATE=1 in the environment the
// test writes the expectations instead of comparing (tests/golden/update.sh).
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sndfile.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "program_runner.h"
#include "registry/classes.h"

namespace kiv::test {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kKeepWhole = 16 * 1024;

// Pseudo-random numbers in [0, 1) from a 64-bit linear congruential
// generator: the same on every machine and library.
class Numbers {
 public:
  explicit Numbers(std::uint64_t seed) : state_(seed) {}
  double next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) * 0x1.0p-53;
  }

 private:
  std::uint64_t state_;
};

std::string number(double v) {
  char text[32];
  const auto r = std::to_chars(text, text + sizeof text, v);
  return std::string(text, r.ptr);
}

// The sound files the runs read, made in the runs' working folder.
void make_sounds(const fs::path& dir) {
  {
    // Stereo, 24-bit, 48 kHz, 1.5 s: a harmonic tone on the left, the tone
    // an octave and a fifth up mixed with noise on the right.
    const int rate = 48000;
    const auto low = harmonic_tone(196.0, 6, 0.5, 1.5, rate);
    const auto high = harmonic_tone(587.33, 3, 0.3, 1.5, rate);
    Numbers noise(11);
    std::vector<double> s;
    for (std::size_t i = 0; i < low.size(); ++i) {
      s.push_back(low[i]);
      s.push_back(high[i] + 0.2 * (noise.next() - 0.5));
    }
    write_sound(dir / "stereo24.wav", s, 2, rate, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
  }
  {
    // Mono float, 22.05 kHz, 1 s: a tone with not-a-number and infinite
    // samples in places.
    const int rate = 22050;
    auto s = harmonic_tone(330.0, 4, 0.6, 1.0, rate);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (std::size_t i = 3000; i < 3010; ++i) s[i] = nan;
    s[9000] = inf;
    s[12000] = -inf;
    s[15000] = nan;
    for (std::size_t i = 18000; i < 20000; ++i) s[i] = 0.0;
    write_sound(dir / "nanfloat.wav", s, 1, rate, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  }
}

// Frames of varied lengths for kiv frames: amplitudes (0 … 1, a silent
// frame, a not-a-number) or real and imaginary parts (−1 … 1).
std::string frame_lines(bool reim, std::uint64_t seed) {
  const int lengths[] = {64, 64, 17, 1, 0, 3, 64, 33, 64, 8, 64, 64};
  Numbers r(seed);
  std::string text;
  for (std::size_t f = 0; f < std::size(lengths); ++f) {
    const int n = lengths[f] * (reim ? 2 : 1);
    for (int k = 0; k < n; ++k) {
      double v = reim ? 2.0 * r.next() - 1.0 : r.next();
      if (f == 6) v = 0.0;                      // silence
      if (f == 10 && k == 5 && !reim) v = NAN;  // one bad bin
      if (f == 8 && k % 7 != 3) v *= 1e-3;      // a few strong bins
      text += (k ? " " : "") + number(v);
    }
    text += '\n';
  }
  return text;
}

// Lists of varied lengths for kiv send: numbers from lo to hi; for pairs,
// frequency and amplitude alternate.
std::string list_lines(const std::vector<int>& lengths, double lo, double hi, bool pairs,
                       std::uint64_t seed) {
  Numbers r(seed);
  std::string text;
  for (int n : lengths) {
    for (int k = 0; k < n; ++k) {
      const double v = pairs && k % 2 ? r.next() : lo + (hi - lo) * r.next();
      text += (k ? " " : "") + number(v);
    }
    text += '\n';
  }
  return text;
}

struct Case {
  std::string name;
  std::vector<std::string> args;
  std::string input;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<Case> analyze_cases() {
  return {
      {"analyze_demo", {"analyze", "-q"}, ""},
      {"analyze_demo_amp", {"analyze", "-q", "--input", "amp"}, ""},
      {"analyze_demo_fft256_rect", {"analyze", "-q", "--fft", "256", "--window", "rect"}, ""},
      {"analyze_demo_fft4096_blackman_overlap2",
       {"analyze", "-q", "--fft", "4096", "--window", "blackman", "--overlap", "2"},
       ""},
      {"analyze_demo_hamming_spectrum_json",
       {"analyze", "-q", "--window", "hamming", "--spectrum", "--format", "json", "-o", "-"},
       ""},
      {"analyze_stereo24_mix", {"analyze", "-q", "stereo24.wav"}, ""},
      {"analyze_stereo24_right_fft256_amp_hamming",
       {"analyze", "-q", "stereo24.wav", "--channel", "2", "--fft", "256", "--input", "amp",
        "--window", "hamming"},
       ""},
      {"analyze_nanfloat", {"analyze", "-q", "nanfloat.wav"}, ""},
      {"analyze_nanfloat_fft4096_spectrum_json_amp",
       {"analyze", "-q", "nanfloat.wav", "--fft", "4096", "--spectrum", "--input", "amp", "-o", "-",
        "--format", "json"},
       ""},
      {"analyze_stereo24_objects_overlap8",
       {"analyze",
        "-q",
        "stereo24.wav",
        "--overlap",
        "8",
        "-x",
        "kiv.flux~ @mode 3",
        "-x",
        "kiv.flux~",
        "-x",
        "kiv.flatness~",
        "-m",
        "freq 100 400 1600 6400",
        "-x",
        "kiv.rolloff~ @rolloff 0.85",
        "-x",
        "kiv.mel~",
        "-x",
        "kiv.dct",
        "-x",
        "kiv.freqpeak~ @peaks 8",
        "-x",
        "kiv.fund",
        "-x",
        "kiv.virtfund",
        "-x",
        "kiv.decrease",
        "-x",
        "kiv.bark~"},
       ""},
  };
}

// "kiv.flux~" gives "flux".
std::string id_of(std::string_view class_name) {
  std::string id;
  for (char c : class_name.substr(4))
    if (std::isalnum(static_cast<unsigned char>(c))) id += c;
  return id;
}

// The seed of a case's frames, from the case's name (64-bit FNV-1a): a
// class added to the registry, wherever its row stands, leaves the inputs of
// the other cases as they are.
std::uint64_t seed_of(std::string_view case_name) {
  std::uint64_t h = 14695981039346656037ULL;
  for (char c : case_name) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return h;
}

// Two cases per signal class of the registry.
std::vector<Case> frames_cases() {
  std::vector<Case> cases;
  for (const registry::ClassEntry& e : registry::collection()) {
    if (e.kind != registry::ClassKind::kSignal) continue;
    const std::string c(e.name);
    const std::string amp = "frames_" + id_of(c) + "_amp";
    const std::string reim = "frames_" + id_of(c) + "_reim";
    cases.push_back({amp,
                     {"frames", c, "--sr", "44100", "--fft", "128", "--hop", "32"},
                     frame_lines(false, seed_of(amp))});
    cases.push_back({reim,
                     {"frames", c, "--sr", "22050", "--fft", "128", "--input", "reim"},
                     frame_lines(true, seed_of(reim))});
  }
  cases.push_back({"frames_freqpeak_autolength",
                   {"frames", "kiv.freqpeak~", "@peaks", "5", "@autolength", "1", "--sr", "8000",
                    "--fft", "128", "--hop", "64"},
                   frame_lines(false, 7)});
  cases.push_back({"frames_flux_mode3",
                   {"frames", "kiv.flux~", "-m", "mode 3", "--sr", "16000", "--fft", "128"},
                   frame_lines(false, 8)});
  return cases;
}

std::vector<Case> send_cases() {
  const std::vector<int> lengths = {0, 1, 2, 3, 5, 8, 13, 24, 40, 64, 24, 3, 24, 1};
  const std::vector<int> pairs = {0, 2, 4, 6, 10, 2, 16, 64, 8, 2, 12, 40, 4};
  return {
      {"send_dct", {"send", "kiv.dct"}, list_lines(lengths, -14.0, 8.0, false, 1)},
      {"send_dct_fbe",
       {"send", "kiv.dct", "-m", "fbe 1"},
       list_lines(lengths, -14.0, 8.0, false, 2)},
      {"send_fund",
       {"send", "kiv.fund", "@freqmin", "27.5", "@freqmax", "4200"},
       list_lines(pairs, 30.0, 5000.0, true, 3)},
      {"send_fund_defaults", {"send", "kiv.fund"}, list_lines(pairs, 50.0, 2000.0, true, 4)},
      {"send_fund_harmonics",
       {"send", "kiv.fund"},
       "220 1 440 1 660 1 880 1\n100 0.5\n\n1000 1 2000 0.5 3000 0.25 4000 0.1\n440 1\n"},
      {"send_virtfund",
       {"send", "kiv.virtfund", "@gridratio", "0.02", "@quiet", "1"},
       "200 300\n440 660 880\n\n261.6 329.6 392\n" +
           list_lines({1, 3, 5, 2}, 100.0, 3000.0, false, 5)},
      {"send_slope", {"send", "kiv.slope"}, list_lines(lengths, 40.0, 90.0, false, 6)},
      {"send_decrease", {"send", "kiv.decrease"}, list_lines(lengths, 0.0, 1.0, false, 7)},
  };
}

std::vector<Case> all_cases() {
  std::vector<Case> all;
  for (auto&& part : {analyze_cases(), frames_cases(), send_cases()})
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

// kiv.virtfund reports how long it took: the one output that is not
// determined by the input.
std::string without_timings(const std::string& text) {
  std::string out;
  for (const auto& line : split(text, '\n')) {
    const auto at = line.find(" calculation_time ");
    out += at == std::string::npos ? line : line.substr(0, at) + " calculation_time *";
    out += '\n';
  }
  out.pop_back();
  return out;
}

std::string sha256(const std::string& data) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (!EVP_Digest(data.data(), data.size(), md, &size, EVP_sha256(), nullptr))
    throw std::runtime_error("SHA-256 failed");
  static const char hex[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < size; ++i) {
    text += hex[md[i] >> 4];
    text += hex[md[i] & 15];
  }
  return text;
}

std::string record_of(const Outcome& r) {
  return "exit " + std::to_string(r.code) + "\n--- stdout\n" + without_timings(r.out) +
         "--- stderr\n" + r.err;
}

std::string digest_line(const std::string& record) {
  return sha256(record) + " " + std::to_string(record.size()) + "\n";
}

class Golden : public testing::TestWithParam<Case> {};

TEST_P(Golden, OutputIsUnchanged) {
  const Case& c = GetParam();
  TempDir dir;
  make_sounds(dir.path());
  RunOptions options;
  options.input = c.input;
  options.cwd = dir.path();
  const Outcome r = run_kiv(c.args, options);
  const std::string record = record_of(r);
  const fs::path expected = KIV_GOLDEN_DIR;
  const fs::path whole = expected / (c.name + ".out"), digest = expected / (c.name + ".sha256");

  if (const char* update = std::getenv("KIV_GOLDEN_UPDATE"); update && *update == '1') {
    fs::create_directories(expected);
    fs::remove(whole);
    fs::remove(digest);
    if (record.size() <= kKeepWhole)
      std::ofstream(whole, std::ios::binary) << record;
    else
      std::ofstream(digest, std::ios::binary) << digest_line(record);
    return;
  }

  ASSERT_TRUE(fs::exists(whole) || fs::exists(digest))
      << "no expectation for " << c.name << ": run tests/golden/update.sh";
  bool same;
  if (fs::exists(whole)) {
    same = record == read_file(whole);
    EXPECT_EQ(record, read_file(whole));
  } else {
    same = digest_line(record) == read_file(digest);
    EXPECT_EQ(digest_line(record), read_file(digest)) << "first bytes:\n" << record.substr(0, 2000);
  }
  if (!same) {
    const fs::path actual = fs::path(KIV_GOLDEN_ACTUAL) / c.name;
    fs::create_directories(actual.parent_path());
    std::ofstream(actual, std::ios::binary) << record;
    ADD_FAILURE() << "the output is in " << actual.string();
  }
}

INSTANTIATE_TEST_SUITE_P(Kiv, Golden, testing::ValuesIn(all_cases()),
                         [](const testing::TestParamInfo<Case>& p) { return p.param.name; });

}  // namespace
}  // namespace kiv::test
