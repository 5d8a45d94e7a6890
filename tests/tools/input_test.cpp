// Inputs of kiv that are not what they claim: OGG streams whose length
// cannot be told, files that end before their header says, damaged FLAC,
// and standard input that cannot be read.
#include <sndfile.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "program_runner.h"

namespace kiv::test {
namespace {

namespace fs = std::filesystem;

// Runs the kiv program on damaged, truncated or unreadable input and on awkward file names, and
// judges it by exit code, error text and the files it leaves. Most tests write a sound file into a
// fresh temporary folder, alter its bytes or its name, and then run the program on it. Input that
// still decodes in part must give a table of the real length with exit code 0, while input with
// nothing usable must leave no table.
constexpr int kRate = 8000;

// A tone with noise, so that the encoder needs several pages or frames.
std::vector<double> busy_signal(double seconds) {
  std::vector<double> s = harmonic_tone(440.0, 4, 0.3, seconds, kRate);
  // The fixed seed gives the same noise on each run, so the encoded file and the bytes damaged in
  // it do not vary between runs.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> noise(-0.1, 0.1);
  for (double& v : s) v += noise(rng);
  return s;
}

// Returns the offsets of the capture pattern "OggS" that opens an Ogg page, in rising order, so
// back() is the last page. The search resumes 4 bytes on, past the pattern just found.
std::vector<std::size_t> ogg_pages(const std::string& bytes) {
  std::vector<std::size_t> pages;
  for (std::size_t at = bytes.find("OggS"); at != std::string::npos;
       at = bytes.find("OggS", at + 4))
    pages.push_back(at);
  return pages;
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the program is started on it.
void write_bytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(KivInput, OggWhoseLengthCannotBeToldIsAnalysedAsFarAsItDecodes) {
  TempDir dir;
  write_sound(dir / "whole.ogg", busy_signal(10.0), 1, kRate, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
  const std::string whole = read_file(dir / "whole.ogg");
  const auto pages = ogg_pages(whole);
  ASSERT_GT(pages.size(), 4u);
  // A broken checksum on the last page hides the stream's length; on every
  // audio page it leaves nothing to decode.
  std::string last = whole, all = whole;
  // An Ogg page keeps its checksum in bytes 22 to 25 of its header. Inverting one of them is
  // enough to make the page fail the check, and its data stays untouched.
  last[pages.back() + 22] = static_cast<char>(last[pages.back() + 22] ^ 0xff);
  // Pages 0 and 1 are spared because they carry the Vorbis headers; without those the stream would
  // not be recognised at all, which is a different failure.
  for (std::size_t i = 2; i < pages.size(); ++i)
    all[pages[i] + 22] = static_cast<char>(all[pages[i] + 22] ^ 0xff);
  write_bytes(dir / "last.ogg", last);
  write_bytes(dir / "all.ogg", all);
  fs::remove(dir / "whole.ogg");

  Outcome r = run_kiv({"analyze", "-q", (dir / "last.ogg").string(), "-o",
                       (dir / "last.json").string(), "--plot", (dir / "last.png").string()});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto j = nlohmann::json::parse(read_file(dir / "last.json"));
  const auto frames = j["metadata"]["frames"].get<std::int64_t>();
  // The frame count in the metadata must be that of the rows written, since the length could not
  // be known when the run began.
  EXPECT_EQ(frames, static_cast<std::int64_t>(j["columns"]["frame"].size()));
  EXPECT_GT(frames, 0);
  // The whole signal has 80000 samples, so the bound is 312 + 1 = 313 frames, the same as 80000 /
  // 256 rounded up.
  EXPECT_LE(frames, 10 * kRate / 256 + 1);
  EXPECT_LE(j["columns"]["time"].back().get<double>(), 10.1);
  EXPECT_TRUE(fs::file_size(dir / "last.png") > 0);

  r = run_kiv({"analyze", "-q", (dir / "all.ogg").string(), "-o", (dir / "all.csv").string()});
  // Exit code 65 is EX_DATAERR of sysexits.h: the data is at fault, not the reading of it.
  EXPECT_EQ(r.code, 65) << r.err;
  EXPECT_NE(r.err.find("no audio"), std::string::npos) << r.err;
  r = run_kiv({"analyze", "-q", (dir / "all.ogg").string()});
  EXPECT_EQ(r.code, 65) << r.err;
  EXPECT_EQ(r.out, "");  // not even a header row
  // all.csv is absent from the list, so the failed run left neither a table nor a temporary file.
  EXPECT_EQ(dir.entries(),
            (std::vector<std::string>{"all.ogg", "last.json", "last.ogg", "last.png"}));
}

// The 36-bit sample count of a FLAC file's stream information set to its
// largest value.
void claim_most_samples(const fs::path& flac) {
  std::string b = read_file(flac);
  ASSERT_EQ(b.substr(0, 4), "fLaC");
  // The count starts in the low 4 bits of byte 21 and fills bytes 22 to 25. The high 4 bits belong
  // to the sample size and must be kept, or the file would claim another format.
  b[21] = static_cast<char>((b[21] & 0xf0) | 0x0f);
  for (int i = 22; i < 26; ++i) b[i] = static_cast<char>(0xff);
  write_bytes(flac, b);
}

TEST(KivInput, FileEndingBeforeItsHeaderSaysIsAnalysedAsFarAsItGoes) {
  TempDir dir;
  write_sound(dir / "lie.flac", busy_signal(2.0), 1, kRate, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  claim_most_samples(dir / "lie.flac");
  Outcome r = run_kiv({"analyze", "-q", (dir / "lie.flac").string(), "-o",
                       (dir / "lie.json").string(), "--plot", (dir / "lie.svg").string()});
  ASSERT_EQ(r.code, 0) << r.err;
  // 2 s at 8 kHz: ceil(16000 / 256) frames; the header's (2^36 − 1) samples
  // would have made 268435456.
  const auto j = nlohmann::json::parse(read_file(dir / "lie.json"));
  EXPECT_EQ(j["metadata"]["frames"], 63);
  EXPECT_EQ(j["columns"]["frame"].size(), 63u);
  // An early end is a success with one line of warning, which -q does not silence.
  ASSERT_EQ(r.err_lines().size(), 1u) << r.err;
  EXPECT_NE(r.err.find("ended after 63 of 268435456 frames"), std::string::npos) << r.err;

  // A stream cut while it is read: the header promised 4 s, 1 s came.
  WavFeed feed(dir / "cut.wav", kRate, 4 * kRate);
  Running kiv({"analyze", "-q", (dir / "cut.wav").string(), "-o", (dir / "cut.csv").string()});
  feed.start();
  feed.write(kRate);
  feed.close();
  r = kiv.wait();
  ASSERT_EQ(r.code, 0) << r.err;
  // One second is 8000 samples, and 8000 / 256 = 31.25 rounds up to 32 rows. The promised 32000
  // samples make exactly 125 frames.
  EXPECT_EQ(parse_csv(read_file(dir / "cut.csv")).rows.size(), 32u);
  EXPECT_NE(r.err.find("cut: the file ended after 32 of 125 frames"), std::string::npos) << r.err;

  // With several files the last line names those that ended early.
  write_sound(dir / "fine.wav", busy_signal(0.5), 1, kRate, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  fs::create_directory(dir / "out");
  r = run_kiv({"analyze", "-q", "-j", "2", "-d", (dir / "out").string(),
               (dir / "lie.flac").string(), (dir / "fine.wav").string()});
  ASSERT_EQ(r.code, 0) << r.err;
  // Only lie.flac is short, so the summary counts 1 of 2 and the next check looks for its name.
  EXPECT_NE(r.err_lines().back().find("1 of 2 files ended before their header said"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err_lines().back().find("lie"), std::string::npos) << r.err;
}

TEST(KivInput, DamagedFlacIsBadDataNotAnIoError) {
  TempDir dir;
  write_sound(dir / "good.flac", busy_signal(3.0), 1, kRate, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  const std::string good = read_file(dir / "good.flac");
  std::string flipped = good;
  // Inverts bits in 400 bytes from the middle on, so the headers and the first half stay valid and
  // decoding fails only once the run is under way.
  for (std::size_t i = good.size() / 2; i < good.size() / 2 + 400; ++i)
    flipped[i] = static_cast<char>(flipped[i] ^ 0x5a);
  write_bytes(dir / "flipped.flac", flipped);
  // Unlike the WAV stream cut short above, a FLAC file cut at a third of its bytes is an error,
  // and no partial table may be kept.
  write_bytes(dir / "cut.flac", good.substr(0, good.size() / 3));
  fs::remove(dir / "good.flac");
  for (const char* name : {"flipped", "cut"}) {
    SCOPED_TRACE(name);
    const Outcome r = run_kiv({"analyze", "-q", (dir / (std::string(name) + ".flac")).string(),
                               "-o", (dir / "t.csv").string()});
    EXPECT_EQ(r.code, 65) << r.err;
    EXPECT_EQ(r.err_lines().size(), 1u) << r.err;
    EXPECT_FALSE(fs::exists(dir / "t.csv"));
  }
}

TEST(KivInput, UnreadableStandardInputIsAnIoError) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
  } commands[] = {
      {"send", {"send", "kiv.slope"}},
      {"frames", {"frames", "kiv.spread~", "--sr", "8", "--fft", "8"}},
  };
  TempDir dir;
  for (const auto& c : commands) {
    for (const bool closed : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (closed ? ", closed" : ", a directory"));
      RunOptions options;
      // Both ways make the first read fail rather than report an end of input: a closed descriptor
      // is invalid, and a directory opened as a file cannot be read. Taking either for empty input
      // would hide the failure.
      if (closed)
        options.close_stdin = true;
      else
        options.stdin_path = dir.path().string();
      const Outcome r = run_kiv(c.args, options);
      EXPECT_EQ(r.code, 74) << r.err;
      EXPECT_NE(r.err.find("reading standard input failed"), std::string::npos) << r.err;
    }
  }
}

}  // namespace
}  // namespace kiv::test

namespace kiv::test {
namespace {

TEST(KivNames, NamesThatAreNotUtf8AreWrittenWithTheBadBytesReplaced) {
  TempDir dir;
  // The bytes 0xff and 0xfe occur nowhere in valid UTF-8, so neither can be passed through into
  // JSON.
  const std::string name = "bad\xff\xfe.wav";
  write_sound(dir / name, busy_signal(0.5), 1, kRate, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  struct Case {
    const char* what;
    std::vector<std::string> extra;
  } cases[] = {
      {"JSON table", {"-o", (dir / "t.json").string()}},
      {"JSON table and picture",
       {"-o", (dir / "t.json").string(), "--plot", (dir / "p.png").string()}},
      {"box text of -x", {"-o", (dir / "t.json").string(), "-x", "kiv.spread~ \xfe"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one folder and all write t.json, so the second and third need --force to
    // replace it.
    std::vector<std::string> args = {"analyze", "-q", "--force", (dir / name).string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const Outcome r = run_kiv(args);
    ASSERT_EQ(r.code, 0) << r.err;
    nlohmann::json j;
    // The parser rejects strings that are not valid UTF-8, so parsing alone would reveal a bad
    // byte left anywhere in the table.
    ASSERT_NO_THROW(j = nlohmann::json::parse(read_file(dir / "t.json")));
    // Each bad byte becomes its own U+FFFD, written EF BF BD, so two bytes give two replacements.
    EXPECT_EQ(j["metadata"]["file"], (dir / "bad\xEF\xBF\xBD\xEF\xBF\xBD.wav").string());
    for (const auto& o : j["metadata"]["objects"])
      EXPECT_EQ(o.get<std::string>().find('\xfe'), std::string::npos);
  }
  EXPECT_GT(fs::file_size(dir / "p.png"), 0u);
}

TEST(KivNames, ControlCharactersInNamesAreEscapedInMessages) {
  TempDir dir;
  struct Case {
    const char* what;
    std::string name;
    const char* shown;  // how the name appears in the message
  } cases[] = {
      {"escape sequence", "x\x1b[31mRED.wav", "x\\x1b[31mRED.wav"},
      {"line break", "two\nlines.wav", "two\\x0alines.wav"},
      {"carriage return and bell", "a\r\x07.wav", "a\\x0d\\x07.wav"},
      {"C1 control sequence introducer",
       "c\xc2\x9b"
       "1m.wav",
       "c\\u009b1m.wav"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A missing input, and an output that exists already.
    const Outcome r = run_kiv({"analyze", "-q", (dir / c.name).string()});
    // Code 66 is EX_NOINPUT. The file is created only after this run, so that the second one meets
    // an existing output and, without --force, ends with 73, EX_CANTCREAT.
    EXPECT_EQ(r.code, 66) << r.err;
    std::ofstream(dir / c.name) << "kept\n";
    const Outcome taken = run_kiv({"analyze", "-q", "-o", (dir / c.name).string()});
    EXPECT_EQ(taken.code, 73) << taken.err;
    fs::remove(dir / c.name);
    for (const Outcome* o : {&r, &taken}) {
      ASSERT_EQ(o->err_lines().size(), 1u) << o->err;
      EXPECT_NE(o->err.find(c.shown), std::string::npos) << o->err;
      // Where char is signed, bytes from 0x80 up are negative, and the test for ch >= 0 keeps them
      // from counting as control characters. The newline is let through as the end of the message;
      // the single line required above shows that none came from the name.
      for (const char ch : o->err)
        EXPECT_FALSE((ch >= 0 && ch < 0x20 && ch != '\n') || ch == 0x7f) << o->err;
      // The loop cannot catch this character, as both of its UTF-8 bytes lie above 0x7f.
      EXPECT_EQ(o->err.find("\xc2\x9b"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace kiv::test
