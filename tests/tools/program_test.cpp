// The kiv program end to end, run as a user runs it: the demo analysis, a
// tone of known pitch, sound formats, frames and lists, pictures, several
// files, and the bad inputs with their exit codes.
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "host_fixture.h"
#include "program_runner.h"
#include "registry/classes.h"

namespace kiv::test {
namespace {

namespace fs = std::filesystem;

// Tests for the shared object under its full class name, tilde included: "kiv.mel~" needs
// externals/kiv.mel~.so. A file that is there counts as built whether or not it loads, so this
// tells nothing about a broken plug-in.
bool built(const std::string& class_name) {
  return fs::exists(package_dir() / "externals" / (class_name + ".so"));
}

// The plug-ins of the list that are not built yet.
std::string missing(std::initializer_list<const char*> classes) {
  // Names are joined with ", " and the result is empty when every class is built, which is what
  // REQUIRE_OBJECTS tests for.
  std::string m;
  for (const char* c : classes)
    if (!built(c)) m += std::string(m.empty() ? "" : ", ") + c;
  return m;
}

// GTEST_SKIP returns from the function it stands in, so this belongs at the top of a TEST body; in
// a helper or lambda it would leave only that and the test would run on. The name m lives in the
// if alone, so it can't clash with a variable of the test. The caller's semicolon ends the
// streamed message.
#define REQUIRE_OBJECTS(...) \
  if (const std::string m = missing({__VA_ARGS__}); !m.empty()) GTEST_SKIP() << "waits for " << m

// The columns of the default analysis, object by object (see README).
struct ObjectColumns {
  // The full name, since the tilde tells two classes apart: kiv.decrease~ gives "decrease" while
  // kiv.decrease gives "peak_decrease". It also serves as the file name in built().
  const char* class_name;
  std::vector<std::string> columns;
};

// Counts from 1, as the table does: numbered("flatness", 4) gives flatness_1 to flatness_4.
std::vector<std::string> numbered(const std::string& base, int count) {
  std::vector<std::string> v;
  for (int i = 1; i <= count; ++i) v.push_back(base + "_" + std::to_string(i));
  return v;
}

// The order of this list matters as much as its names: the demo test joins the entries and
// compares the result with the table's header as one vector. A new object in the default analysis
// has to be added at the place where its columns appear.
std::vector<ObjectColumns> documented_columns() {
  std::vector<std::string> peaks;
  // The peaks' columns come in pairs, frequency then amplitude of peak 1, then of peak 2, and so
  // on to 64 columns. numbered() would put all the frequencies first, so the names are built here.
  for (int i = 1; i <= 32; ++i) {
    peaks.push_back("freqpeak_freq_" + std::to_string(i));
    peaks.push_back("freqpeak_amp_" + std::to_string(i));
  }
  return {
      {"kiv.ampstats~", {"ampstats_min", "ampstats_mean", "ampstats_max", "ampstats_sum"}},
      {"kiv.flux~", {"flux"}},
      {"kiv.centroid~", {"centroid"}},
      {"kiv.spread~", {"spread"}},
      {"kiv.skewness~", {"skewness"}},
      {"kiv.kurtosis~", {"kurtosis"}},
      {"kiv.slope~", {"slope"}},
      {"kiv.rolloff~", {"rolloff"}},
      {"kiv.decrease~", {"decrease"}},
      {"kiv.freqpeak~", peaks},
      {"kiv.mel~", numbered("mel", 24)},
      {"kiv.bark~", numbered("bark", 25)},
      {"kiv.flatness~", numbered("flatness", 4)},
      {"kiv.fund", {"fund_pitch", "fund_amp", "voiced", "pitch_confidence"}},
      {"kiv.virtfund", {"virtfund"}},
      {"kiv.decrease", {"peak_decrease"}},
      {"kiv.slope", {"pitch_slope"}},
      {"kiv.dct", numbered("dct", 24)},
  };
}

// Columns of the objects that must give a finite number in every frame of
// the demo (its silence included).
const std::set<std::string> kAlwaysFinite = {
    "ampstats_min", "ampstats_mean", "ampstats_max", "ampstats_sum",    "flux",
    "centroid",     "spread",        "skewness",     "kurtosis",        "slope",
    "rolloff",      "decrease",      "voiced",       "pitch_confidence"};

// With no sound file among the arguments the program analyses its built-in demo. The expected
// header is put together from the plug-ins that are built, so the test also holds on a partial
// build; the cells are then checked frame by frame, strictly for the objects in kAlwaysFinite and
// only where filled for the message objects.
TEST(KivAnalyze, DemoGivesTheDocumentedColumnsWithFiniteValues) {
  const Outcome r = run_kiv({"analyze", "-q"});
  ASSERT_EQ(r.code, 0) << r.err;
  const Table t = parse_csv(r.out);
  std::vector<std::string> expected = {"frame", "time"};
  for (const auto& oc : documented_columns()) {
    // The class whose lists this one takes. It stays null for an object fed directly with the
    // frame's signal, which then depends on its own plug-in alone.
    const char* source = nullptr;
    const std::string name = oc.class_name;
    if (name == "kiv.fund" || name == "kiv.virtfund" || name == "kiv.decrease")
      source = "kiv.freqpeak~";
    if (name == "kiv.dct") source = "kiv.mel~";
    // A source may have a source of its own: kiv.slope takes the pitches of kiv.fund, which takes
    // the peaks of kiv.freqpeak~. Only the nearest one is looked up here.
    if (name == "kiv.slope") source = "kiv.fund";
    // An object whose source isn't built adds no columns even if its own plug-in is there. kiv.dct
    // without kiv.mel~, for example, must be missing from the header.
    if (built(name) && (!source || built(source)))
      expected.insert(expected.end(), oc.columns.begin(), oc.columns.end());
  }
  EXPECT_EQ(t.columns, expected);
  // 3.75 s at 44.1 kHz, hop 256: ceil(165375 / 256) frames.
  ASSERT_EQ(t.rows.size(), 646u);
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    // This must stop the test on a short row, because cells are read below by column index
    // straight from the row.
    ASSERT_EQ(t.rows[i].size(), t.columns.size()) << i;
    EXPECT_EQ(t.number(i, "frame"), static_cast<double>(i));
    // The time is that of the middle of the 1024-sample window, not of its start: frame 0 stands
    // at 512 / 44100 = 0.0116 s, and each further frame adds 256 samples.
    EXPECT_EQ(t.number(i, "time"), (static_cast<double>(i) * 256 + 512) / 44100.0) << i;
    for (const auto& c : t.columns) {
      // The walk goes over the columns the table has, not over the set, so a name in kAlwaysFinite
      // whose plug-in isn't built is passed over.
      if (kAlwaysFinite.count(c)) {
        EXPECT_TRUE(std::isfinite(t.number(i, c))) << c << " in frame " << i;
      }
    }
    // Message objects answer only when they were sent a list; an answer is
    // finite.
    for (const char* c :
         {"fund_pitch", "fund_amp", "virtfund", "peak_decrease", "pitch_slope", "dct_1"}) {
      // has() must come first: column() gives -1 for an absent name, and cast to std::size_t that
      // would index far past the row. An empty cell is accepted here, a written one must be
      // finite.
      if (t.has(c) && !t.rows[i][static_cast<std::size_t>(t.column(c))].empty()) {
        EXPECT_TRUE(std::isfinite(t.number(i, c))) << c << " in frame " << i;
      }
    }
  }
  // The demo ends with silence: no peak, so nothing for the message objects.
  if (t.has("fund_pitch")) {
    // number() turns an empty cell into NaN, so this says that the last frame has no pitch at all,
    // not that the program wrote "nan".
    EXPECT_TRUE(std::isnan(t.number(t.rows.size() - 1, "fund_pitch")));
  }
  // Checked last, for the whole run: the default analysis of the demo must not cause a single
  // warning.
  EXPECT_EQ(r.err, "");
}

TEST(KivAnalyze, ToneOfKnownPitchGivesPeaksFundamentalAndVirtualFundamental) {
  REQUIRE_OBJECTS("kiv.freqpeak~", "kiv.fund", "kiv.virtfund");
  TempDir dir;
  // Partial h has amplitude 0.2 / h, so the six together stay below 0.2 × 2.45 = 0.49 and nothing
  // is clipped in the 24-bit file.
  write_sound(dir / "a4.wav", harmonic_tone(440.0, 6, 0.2, 1.0, 44100), 1, 44100,
              SF_FORMAT_WAV | SF_FORMAT_PCM_24);
  const Outcome r = run_kiv({"analyze", "-q", (dir / "a4.wav").string()});
  ASSERT_EQ(r.code, 0) << r.err;
  const Table t = parse_csv(r.out);
  // About 43 Hz, used as the tolerance below. It is small enough to catch an octave error: a
  // virtual fundamental of 220 or 880 Hz would miss 440 by 220 Hz or more.
  const double bin = 44100.0 / 1024.0;  // the analysis resolution
  int frames = 0;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const double time = t.number(i, "time");
    // A window reaches 512 samples, or 11.6 ms, to either side of its time. Frames closer to the
    // ends than that would hold part of the silence around the tone, where the peaks need not be
    // exact.
    if (time < 0.05 || time > 0.95) continue;  // whole windows of the tone only
    ++frames;
    SCOPED_TRACE(time);
    EXPECT_NEAR(t.number(i, "freqpeak_freq_1"), 440.0, bin);
    EXPECT_GT(t.number(i, "freqpeak_amp_1"), 0.0);
    EXPECT_NEAR(t.number(i, "freqpeak_freq_2"), 880.0, bin);
    // No tolerance here: the answer must be the note number itself. This is the tightest check of
    // the loop, since the next semitone, 466 Hz, is only 26 Hz away and would pass a tolerance of
    // one bin.
    EXPECT_EQ(t.number(i, "fund_pitch"), 69.0);  // A4
    EXPECT_NEAR(t.number(i, "virtfund"), 440.0, bin);
  }
  // Keeps the loop from passing without checking anything. The 0.9 s left after the margins hold
  // about 0.9 × 44100 / 256 = 155 frames.
  EXPECT_GT(frames, 150);
}

TEST(KivAnalyze, WavAndFlacOfOneSignalGiveTheSameTable) {
  TempDir dir;
  auto s = harmonic_tone(330.0, 4, 0.3, 0.5, 22050);
  // A repeatable disturbance on top of the tone, so that the tables compared hold more than four
  // clean partials. The sum stays below 0.3 × 2.09 + 0.05 = 0.68, clear of clipping.
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] += 0.05 * std::sin(0.37 * static_cast<double>(i * i % 1000));
  // Both files are 16-bit and FLAC is lossless, so they decode to the same samples, and the two
  // tables may be compared byte for byte. A different bit depth in one of them would break that.
  write_sound(dir / "x.wav", s, 1, 22050, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  write_sound(dir / "x.flac", s, 1, 22050, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  const Outcome wav = run_kiv({"analyze", "-q", (dir / "x.wav").string()});
  const Outcome flac = run_kiv({"analyze", "-q", (dir / "x.flac").string()});
  ASSERT_EQ(wav.code, 0) << wav.err;
  ASSERT_EQ(flac.code, 0) << flac.err;
  // Two empty outputs would be equal too; this makes sure that there is a real table to compare.
  EXPECT_GT(wav.out.size(), 1000u);
  EXPECT_EQ(wav.out, flac.out);
}

TEST(KivAnalyze, ChannelsAreAveragedUnlessOneIsPicked) {
  TempDir dir;
  // Float samples keep the halves exact: the mix of a and b is (a + b) / 2.
  const auto a = harmonic_tone(500.0, 3, 0.25, 0.3, 16000);
  const auto b = harmonic_tone(700.0, 2, 0.25, 0.3, 16000);
  std::vector<double> stereo, mix;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Rounded to float first because b.wav is written as float below while stereo.wav holds
    // doubles. Without the cast the second channel would carry digits that b.wav has lost, and the
    // two tables could differ.
    const double fa = static_cast<float>(a[i]), fb = static_cast<float>(b[i]);
    // Interleaved, a before b, so a is channel 1 and b channel 2 as --channel counts them.
    stereo.push_back(fa);
    stereo.push_back(fb);
    mix.push_back((fa + fb) / 2.0);
  }
  const int format = SF_FORMAT_WAV | SF_FORMAT_DOUBLE;
  write_sound(dir / "stereo.wav", stereo, 2, 16000, format);
  write_sound(dir / "mix.wav", mix, 1, 16000, format);
  write_sound(dir / "b.wav", b, 1, 16000, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  // Puts the common arguments in front of the file and returns the table's text. It uses EXPECT_EQ
  // because a failing ASSERT does a plain return, which doesn't compile in a lambda that returns a
  // value.
  const auto table = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"analyze", "-q", "-x", "kiv.energy~", "--spectrum"});
    Outcome r = run_kiv(args);
    EXPECT_EQ(r.code, 0) << r.err;
    return r.out;
  };
  EXPECT_EQ(table({(dir / "stereo.wav").string()}), table({(dir / "mix.wav").string()}));
  EXPECT_EQ(table({(dir / "stereo.wav").string(), "--channel", "2"}),
            table({(dir / "b.wav").string()}));
  // The file itself is readable but has only two channels. That counts as a fault of the data, 65,
  // and not of the command line, 64.
  const Outcome r = run_kiv({"analyze", (dir / "stereo.wav").string(), "--channel", "3"});
  EXPECT_EQ(r.code, 65);
  EXPECT_NE(r.err.find("no channel 3"), std::string::npos) << r.err;
}

// Runs the same two objects with and without --spectrum. kiv.energy~ gives a value per bin, so its
// columns appear only on request, while kiv.flux~ gives one column either way.
TEST(KivAnalyze, SpectrumColumnsOnlyWhenAsked) {
  const auto columns = [](std::vector<std::string> extra) {
    std::vector<std::string> args = {"analyze", "-q",          "--fft", "64",
                                     "-x",      "kiv.energy~", "-x",    "kiv.flux~"};
    args.insert(args.end(), extra.begin(), extra.end());
    const Outcome r = run_kiv(args);
    EXPECT_EQ(r.code, 0) << r.err;
    return parse_csv(r.out).columns;
  };
  EXPECT_EQ(columns({}), (std::vector<std::string>{"frame", "time", "flux"}));
  auto with = columns({"--spectrum"});
  // Frame and time, then 32 bins for an FFT size of 64, then the flux: 35 columns. It has to stop
  // the test on a mismatch, since index 33 is read below.
  ASSERT_EQ(with.size(), 2u + 32u + 1u);
  EXPECT_EQ(with[2], "energy_1");
  EXPECT_EQ(with[33], "energy_32");
}

TEST(KivAnalyze, ObjectsGivenWithMessagesAndRepeatedClasses) {
  REQUIRE_OBJECTS("kiv.flatness~");
  // A -m message goes to the object given before it, here kiv.flatness~, whose five edges make
  // four bands. The two kiv.flux~ share a base name, so the second one's column gets the suffix
  // ".2" in the order given.
  const Outcome r = run_kiv({"analyze", "-q", "-x", "kiv.flux~ @mode 3", "-x", "kiv.flux~", "-x",
                             "kiv.flatness~", "-m", "freq 100 400 1600 6400 12800"});
  ASSERT_EQ(r.code, 0) << r.err;
  const Table t = parse_csv(r.out);
  EXPECT_EQ(t.columns, (std::vector<std::string>{"frame", "time", "flux", "flux.2", "flatness_1",
                                                 "flatness_2", "flatness_3", "flatness_4"}));
  // Euclidean flux of the noise burst is far above the 0 … 1 of Peeters.
  bool above_one = false;
  // One frame above 1 is enough: it shows that "@mode 3" reached the first kiv.flux~, whose column
  // has the plain name.
  for (std::size_t i = 0; i < t.rows.size(); ++i)
    above_one = above_one || t.number(i, "flux") > 1.0;
  EXPECT_TRUE(above_one);
}

TEST(KivAnalyze, JsonHasMetadataAndOneArrayPerColumn) {
  REQUIRE_OBJECTS("kiv.freqpeak~", "kiv.fund");
  TempDir dir;
  // No --format is given: the .json ending of the -o path chooses the format. The last run of this
  // test, which writes to standard output, has to name it.
  const Outcome r = run_kiv({"analyze", "-q", "-o", (dir / "demo.json").string(), "-x",
                             "kiv.freqpeak~ @autolength 1", "-x", "kiv.fund", "-x", "kiv.spread~"});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto j = nlohmann::json::parse(read_file(dir / "demo.json"));
  const auto& meta = j.at("metadata");
  EXPECT_EQ(meta.at("sample_rate"), 44100.0);
  EXPECT_EQ(meta.at("fft_size"), 1024);
  EXPECT_EQ(meta.at("hop_size"), 256);
  EXPECT_EQ(meta.at("window"), "hann");
  EXPECT_EQ(meta.at("channel"), "mix");
  EXPECT_EQ(meta.at("frames"), 646);
  EXPECT_TRUE(meta.contains("version"));
  EXPECT_TRUE(meta.contains("time"));
  const auto& cols = j.at("columns");
  ASSERT_TRUE(cols.is_object());
  EXPECT_EQ(cols.begin().key(), "frame");
  // Empty cells must be kept as null so that index i means frame i in every array. Leaving them
  // out would shorten fund_pitch and shift its values against "time".
  for (const auto& [name, values] : cols.items()) EXPECT_EQ(values.size(), 646u) << name;
  // Compared exactly, so the writer must give enough digits for the parsed number to be the same
  // double again.
  EXPECT_EQ(cols.at("time")[1], (256.0 + 512.0) / 44100.0);
  // The last frames are silent: kiv.fund was sent nothing.
  EXPECT_TRUE(cols.at("fund_pitch")[645].is_null());
  // A channel picked is a number.
  const Outcome picked =
      run_kiv({"analyze", "-q", "--channel", "1", "--format", "json", "-x", "kiv.spread~"});
  ASSERT_EQ(picked.code, 0) << picked.err;
  // A number when one channel was picked, against the text "mix" above, so a reader of the
  // metadata has to expect both types.
  EXPECT_EQ(nlohmann::json::parse(picked.out).at("metadata").at("channel"), 1);
  // The counterpart of the null in frame 645: within the sounding part of the demo the same column
  // holds numbers.
  EXPECT_TRUE(cols.at("fund_pitch")[10].is_number());
  // The table must be the only thing in the folder, so any temporary file used on the way has to
  // be gone by the end.
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"demo.json"}));
}

TEST(KivAnalyze, NotANumberSamplesAreAnalysedWithOneWarning) {
  REQUIRE_OBJECTS("kiv.spread~");
  TempDir dir;
  auto s = harmonic_tone(600.0, 3, 0.2, 0.2, 8000);
  // One NaN and one infinity, both within the 1600 samples of the tone. The file must be in a
  // float format, as PCM can't hold either value.
  s[500] = std::nan("");
  s[900] = INFINITY;
  write_sound(dir / "bad.wav", s, 1, 8000, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  const Outcome r = run_kiv({"analyze", "-q", "-x", "kiv.spread~", (dir / "bad.wav").string()});
  ASSERT_EQ(r.code, 0) << r.err;
  // The warning comes in spite of -q, and it counts both samples in one line instead of giving a
  // line for each.
  const auto lines = r.err_lines();
  ASSERT_EQ(lines.size(), 1u) << r.err;
  EXPECT_NE(lines[0].find("2 samples are NaN or infinite"), std::string::npos) << lines[0];
  // Spread is the only object and so the last column: a cell that is not a number stands right
  // before the line's end. The bad samples must show in the table, not be replaced silently.
  EXPECT_NE(r.out.find(",nan\n"), std::string::npos);
}

// kiv.rolloff~ gives Hz at an overlap of 4 with real and imaginary input
// only; kiv analyze says what its column is at other settings, once.
TEST(KivAnalyze, RolloffAwayFromItsOverlapIsWarnedOfOnce) {
  REQUIRE_OBJECTS("kiv.rolloff~");
  struct Case {
    // The factors follow from the overlap at which the column is in Hz, divided by the one used:
    // with real and imaginary input 4 / 8 = 0.5, 4 / 2 = 2 and 4 / 3 = 1.333333. With magnitudes
    // the right overlap is 2, so the usual 4 gives 0.5, and even 2 is warned of because it holds
    // at that overlap only.
    std::vector<std::string> args;
    std::vector<std::string> expected;  // what the one warning holds; empty: no warning
  } cases[] = {
      {{"-x", "kiv.rolloff~"}, {}},
      {{"-x", "kiv.rolloff~", "--overlap", "8"}, {"--overlap 8", "0.5 times the frequency"}},
      {{"-x", "kiv.rolloff~", "--overlap", "2"}, {"--overlap 2", "2 times the frequency"}},
      {{"-x", "kiv.rolloff~", "--overlap", "3"}, {"1.333333 times the frequency"}},
      {{"-x", "kiv.rolloff~", "--input", "amp"},
       {"sums the magnitudes", "--overlap 4", "0.5 times the frequency"}},
      {{"-x", "kiv.rolloff~", "--input", "amp", "--overlap", "2"},
       {"sums the magnitudes", "at an overlap of 2 only"}},
      {{"-x", "kiv.rolloff~", "-x", "kiv.rolloff~ @rolloff 0.5", "--overlap", "8"}, {"0.5 times"}},
      {{"-x", "kiv.spread~", "--overlap", "8"}, {}},
  };
  // The warning belongs to the class and not to the object: the case with two kiv.rolloff~ still
  // expects a single line.
  for (const auto& c : cases) {
    std::vector<std::string> args = {"analyze", "-q"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(testing::PrintToString(args));
    const Outcome r = run_kiv(args);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto lines = r.err_lines();
    if (c.expected.empty()) {
      EXPECT_EQ(r.err, "");
      continue;
    }
    ASSERT_EQ(lines.size(), 1u) << r.err;
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(lines[0].rfind("kiv: warning: kiv.rolloff~", 0), 0u) << lines[0];
    for (const auto& part : c.expected)
      EXPECT_NE(lines[0].find(part), std::string::npos) << lines[0];
  }
  // The JSON table carries the warning in its metadata; at an overlap of 4
  // there is none to carry.
  const Outcome json =
      run_kiv({"analyze", "-q", "-x", "kiv.rolloff~", "--overlap", "8", "--format", "json"});
  ASSERT_EQ(json.code, 0) << json.err;
  const auto warnings = nlohmann::json::parse(json.out).at("metadata").at("warnings");
  // The metadata holds the text without the "kiv: warning: " that stderr puts in front; the next
  // check adds it back and compares the two.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ("kiv: warning: " + warnings[0].get<std::string>(), json.err_lines().at(0));
  const Outcome plain = run_kiv({"analyze", "-q", "-x", "kiv.rolloff~", "--format", "json"});
  // Without a warning the key is left out altogether; an empty array would fail here.
  EXPECT_FALSE(nlohmann::json::parse(plain.out).at("metadata").contains("warnings"));
}

// Settings the objects keep but that do not give what was asked, said once
// each on stderr; the table is written as the objects make it.
TEST(KivAnalyze, ValuesAnObjectChangesAndObjectsThatGiveNothingAreWarnedOf) {
  REQUIRE_OBJECTS("kiv.rolloff~", "kiv.flux~", "kiv.flatness~", "kiv.energy~", "kiv.mel~");
  struct Case {
    std::vector<std::string> args;
    // The cases fall into four kinds: a value outside a range is clamped and both numbers are
    // named (1.5 taken as 1, frame 40 as 16); an enumerated mode is only reported as none of its
    // values; a band edge counts as too high from exactly half the sample rate, 22050 Hz, on; and
    // kiv.energy~ without --spectrum is said to add nothing.
    std::string expected;  // what the one warning says; empty: none
  } cases[] = {
      {{"-x", "kiv.rolloff~ @rolloff 1.5"},
       "kiv: warning: kiv.rolloff~: rolloff 1.5 was taken as 1 (its range is 0 to 1)"},
      {{"-x", "kiv.rolloff~", "-m", "rolloff -2"}, "rolloff -2 was taken as 0"},
      {{"-x", "kiv.rolloff~ @rolloff 0.5"}, ""},
      {{"-x", "kiv.flux~ @mode 7"},
       "kiv: warning: kiv.flux~: mode 7 is none of its values 0 to 3 (kiv info kiv.flux~ says "
       "what the object makes of it)"},
      {{"-x", "kiv.flux~ @frame 40"}, "frame 40 was taken as 16"},
      {{"-x", "kiv.flux~ @mode 3 @frame 2"}, ""},
      {{"-x", "kiv.mel~ @bands 40"}, ""},
      {{"-x", "kiv.flatness~", "-m", "freq 100 1000 30000"},
       "kiv: warning: demo: kiv.flatness~'s band edges 30000 Hz lie at or above half the "
       "sample rate (22050 Hz): the object takes them as the frame's last bin"},
      {{"-x", "kiv.flatness~", "-m", "freq 100 22050"}, "band edges 22050 Hz"},
      {{"-x", "kiv.flatness~", "-m", "freq 100 20000"}, ""},
      {{"-x", "kiv.energy~"},
       "kiv: warning: kiv.energy~ writes its columns with --spectrum only: without it, it adds "
       "nothing to the table"},
      {{"-x", "kiv.energy~", "--spectrum"}, ""},
  };
  for (const auto& c : cases) {
    // The table is thrown away, as only stderr matters here. /dev/null exists already but is
    // accepted, unlike the existing regular file that gives 73 in
    // BadInputsGiveTheirExitCodesAndLeaveNoFile.
    std::vector<std::string> args = {"analyze", "-q", "-o", "/dev/null"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(testing::PrintToString(args));
    const Outcome r = run_kiv(args);
    ASSERT_EQ(r.code, 0) << r.err;
    if (c.expected.empty()) {
      EXPECT_EQ(r.err, "");
      continue;
    }
    const auto lines = r.err_lines();
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_NE(lines[0].find(c.expected), std::string::npos) << lines[0];
  }
}

// Box text with spaces left unquoted: its words would be taken as files.
TEST(KivAnalyze, UnquotedBoxTextIsToldToBeQuoted) {
  // The three words arrive as separate arguments, just as a shell passes them when the quotes are
  // left out. The program has to see that "@bands" and "40" are no sound files and refuse with 64,
  // before it looks for files of those names.
  const Outcome r = run_kiv({"analyze", "-x", "kiv.mel~", "@bands", "40"});
  EXPECT_EQ(r.code, 64);
  EXPECT_EQ(r.err,
            "kiv: \"@bands 40\" would be sound files: box text with spaces must be "
            "quoted, -x \"CLASS @bands 40\"\n");
}

TEST(KivAnalyze, PlotWritesAValidPicture) {
  TempDir dir;
  const Outcome png = run_kiv(
      {"analyze", "-q", "-o", (dir / "t.csv").string(), "--plot", (dir / "t.png").string()});
  ASSERT_EQ(png.code, 0) << png.err;
  const std::string p = read_file(dir / "t.png");
  // The size must be checked with a stop, as substr() below would throw on a file shorter than the
  // position asked for.
  ASSERT_GT(p.size(), 10000u);
  // The eight bytes every PNG file starts with. After them come four bytes of chunk length and
  // then, at byte 12, the type of the first chunk, which has to be IHDR.
  EXPECT_EQ(p.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(p.substr(12, 4), "IHDR");
  // "--plot svg" names a format and not a file. The picture then takes the name of the input, here
  // "demo", and lands in the folder of the -o table.
  const Outcome svg = run_kiv({"analyze", "-q", "-o", (dir / "t2.csv").string(), "--plot", "svg"});
  ASSERT_EQ(svg.code, 0) << svg.err;
  const std::string s = read_file(dir / "demo.svg");
  EXPECT_EQ(s.rfind("<?xml", 0), 0u);
  EXPECT_NE(s.find("<svg"), std::string::npos);
  EXPECT_NE(s.find("</svg>"), std::string::npos);
  // Exactly the two tables and two pictures: nothing half-written or temporary may stay beside
  // them.
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"demo.svg", "t.csv", "t.png", "t2.csv"}));
}

TEST(KivAnalyze, SeveralFilesGoOnPastAFailingOne) {
  TempDir dir;
  write_sound(dir / "one.wav", harmonic_tone(300.0, 2, 0.3, 0.2, 8000), 1, 8000,
              SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  write_sound(dir / "two.aiff", harmonic_tone(400.0, 2, 0.3, 0.2, 8000), 1, 8000,
              SF_FORMAT_AIFF | SF_FORMAT_PCM_16);
  fs::create_directory(dir / "out");
  // A result that exists already. The run has no --force, so kept.wav must fail without touching
  // this content.
  std::ofstream(dir / "out" / "kept.json") << "mine\n";
  write_sound(dir / "kept.wav", harmonic_tone(300.0, 2, 0.3, 0.2, 8000), 1, 8000,
              SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  const Outcome r =
      run_kiv({"analyze", "-q", "-j", "2", "-d", (dir / "out").string(), (dir / "one.wav").string(),
               (dir / "missing.wav").string(), (dir / "two.aiff").string(),
               (dir / "kept.wav").string(), "--format", "json"});
  // The first failure in the order given decides the exit code.
  EXPECT_EQ(r.code, 66) << r.err;
  // Two files fail in different ways: missing.wav can't be read and kept.wav's table can't be
  // written. The other two must still be analysed, on two workers, and a closing line counts the
  // failures.
  EXPECT_NE(r.err.find("missing.wav: no such file"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("exists already"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("2 of 4 files failed"), std::string::npos) << r.err;
  EXPECT_EQ(read_file(dir / "out" / "kept.json"), "mine\n");
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir / "out"))
    out.push_back(e.path().filename().string());
  // A directory iterator gives its entries in no fixed order, and the two workers may finish in
  // either order.
  std::sort(out.begin(), out.end());
  EXPECT_EQ(out, (std::vector<std::string>{"kept.json", "one.json", "two.json"}));
  EXPECT_TRUE(nlohmann::json::accept(read_file(dir / "out" / "one.json")));
}

// Every file below a folder, in order, as "sub/name.csv".
std::vector<std::string> tables_below(const fs::path& folder) {
  std::vector<std::string> found;
  // A missing folder counts as one without tables; the recursive iterator would throw on it.
  if (!fs::exists(folder)) return found;
  // Paths are relative to the folder and use forward slashes, so they compare directly with the
  // names written in the cases.
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) found.push_back(e.path().lexically_relative(folder).generic_string());
  // The order of a recursive walk is not fixed either; sorting lets the result be compared as a
  // vector.
  std::sort(found.begin(), found.end());
  return found;
}

TEST(KivAnalyze, AFolderGivesItsSoundFilesAndRecursiveItsSubfolders) {
  TempDir dir;
  const fs::path in = dir / "in";
  fs::create_directories(in / "spk1");
  // This folder, the file "._001.wav" and notes.txt are there to be passed over: no case lists a
  // table for them, not even with -r. The upper-case ending of 001.FLAC, in contrast, must be
  // recognised.
  fs::create_directories(in / ".hidden");
  const auto tone = [](double f) { return harmonic_tone(f, 2, 0.3, 0.2, 8000); };
  write_sound(in / "001.wav", tone(300.0), 1, 8000, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  write_sound(in / "spk1" / "001.FLAC", tone(400.0), 1, 8000, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  write_sound(in / "spk1" / "002.aiff", tone(500.0), 1, 8000, SF_FORMAT_AIFF | SF_FORMAT_PCM_16);
  write_sound(in / ".hidden" / "x.wav", tone(300.0), 1, 8000, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  write_sound(in / "._001.wav", tone(300.0), 1, 8000, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  std::ofstream(in / "notes.txt") << "not a sound\n";
  fs::create_directory(dir / "empty");
  const std::string x = "kiv.spread~";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    // The wrong number of outputs for several inputs is a usage error, 64. A folder with nothing
    // to analyse counts as missing input, 66.
    int code;
    // With -r a table keeps its subfolder below out/, so the two files named 001 don't meet. A
    // file given directly goes to out/ itself: spk1/002.aiff becomes 002.csv.
    std::vector<std::string> tables;  // below out/
    const char* said;                 // on stderr
  } cases[] = {
      {"a folder: its own files", {in.string(), "-d", "out"}, 0, {"001.csv"}, ""},
      {"recursive: the subfolders' in subfolders",
       {"-r", in.string(), "-d", "out"},
       0,
       {"001.csv", "spk1/001.csv", "spk1/002.csv"},
       ""},
      {"a folder beside a file",
       {in.string(), (in / "spk1" / "002.aiff").string(), "-d", "out"},
       0,
       {"001.csv", "002.csv"},
       ""},
      {"a folder of one file to -o", {in.string(), "-o", "out/one.csv"}, 0, {"one.csv"}, ""},
      {"several files of a folder need -d", {"-r", in.string()}, 64, {}, "need -d DIR"},
      {"an empty folder",
       {(dir / "empty").string(), "-d", "out"},
       66,
       {},
       "is a directory with no sound file in it (-r looks in its subfolders too)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case from an empty folder. Tables left by the case before would be refused as
    // existing already, and would also show up in tables_below().
    fs::remove_all(dir / "out");
    fs::create_directory(dir / "out");
    std::vector<std::string> args = {"analyze", "-q", "-x", x};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunOptions options;
    // The cases name "out" relative to the working folder, so the program must be started inside
    // the temporary one.
    options.cwd = dir.path();
    const Outcome r = run_kiv(args, options);
    EXPECT_EQ(r.code, c.code) << r.err;
    // For the cases with an empty text this holds whatever was said, since find("") gives 0. Only
    // the failing cases are really checked by it.
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_EQ(tables_below(dir / "out"), c.tables);
  }
  // Each table is the one of its file alone.
  const Outcome alone = run_kiv({"analyze", "-q", "-x", x, (in / "spk1" / "001.FLAC").string()});
  ASSERT_EQ(alone.code, 0) << alone.err;
  // This time the folder is not made again, so the run below also shows that -d creates the folder
  // it is given.
  fs::remove_all(dir / "out");
  ASSERT_EQ(
      run_kiv({"analyze", "-q", "-x", x, "-r", in.string(), "-d", (dir / "out").string()}).code, 0);
  // An analysis within a folder run must not depend on the other files: the bytes are the same as
  // when the file is analysed by itself.
  EXPECT_EQ(read_file(dir / "out" / "spk1" / "001.csv"), alone.out);
}

TEST(KivInfo, ColumnsDescribeEveryColumnOfTheDefaultTable) {
  // Small FFT sizes keep the table narrow, and --spectrum adds the columns that are otherwise left
  // out, so that their descriptions are checked too.
  const Outcome table =
      run_kiv({"analyze", "-q", "--spectrum", "--fft", "64", "--pitch-fft", "256", "-o", "-"});
  ASSERT_EQ(table.code, 0) << table.err;
  const Outcome info = run_kiv({"info", "--columns"});
  ASSERT_EQ(info.code, 0) << info.err;
  // The names read from the help text. A name stands on a line indented by exactly two spaces and
  // ends at the next space, so "  spread  [Hz²]" gives "spread"; lines indented deeper are passed
  // over.
  std::set<std::string> described;
  std::istringstream lines(info.out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("  ", 0) == 0 && line.size() > 2 && line[2] != ' ')
      described.insert(line.substr(2, line.find(' ', 2) - 2));
  std::istringstream header(table.out.substr(0, table.out.find('\n')));
  for (std::string name; std::getline(header, name, ',');) {
    // "mel_12" is "mel_k".
    const std::size_t cut = name.find_last_not_of("0123456789");
    // The position found is that of the last character that is no digit. For "mel_12" it is the
    // underscore, so the number is replaced and "mel_k" looked up. For "flux" it is the last
    // letter, nothing follows it, and the name is used as it stands.
    const std::string pattern =
        cut + 1 < name.size() && name[cut] == '_' ? name.substr(0, cut + 1) + "k" : name;
    EXPECT_TRUE(described.count(pattern)) << pattern;
  }
  // The newline added when searching means that the unit has to end the line.
  for (const std::string line : {"  spread  [Hz²]", "  fund_pitch  [MIDI]", "  time  [s]"})
    EXPECT_NE(info.out.find(line + "\n"), std::string::npos) << line;
}

TEST(KivPackage, APackageOfAnotherSystemIsNamedForWhatItHolds) {
  TempDir dir;
  fs::create_directories(dir / "empty");
  // The second package has both folders, so the check for missing folders passes and the program
  // must look at the endings of the files to tell that they belong to another system.
  fs::create_directories(dir / "windows" / "externals");
  fs::create_directories(dir / "windows" / "extensions");
  std::ofstream(dir / "windows" / "extensions" / "kiv.splash.mxe64") << "MZ";
  std::ofstream(dir / "windows" / "externals" / "kiv.flux~.mxe64") << "MZ";
  struct Case {
    const char* name;
    fs::path package;
    const char* said;
  } cases[] = {
      {"no package", dir / "empty", "its externals and extensions folders are missing"},
      {"the Windows zip unpacked", dir / "windows",
       "holds the plug-ins of .mxe64 files, for another system than this kiv's (.so)"},
  };
  // Both commands open the package, and both must give the same explanation and the exit code 66
  // for missing input.
  for (const auto& c : cases)
    for (const char* command : {"check", "info"}) {
      SCOPED_TRACE(std::string(c.name) + ", kiv " + command);
      const Outcome r = run_kiv({command, "--package", c.package.string()});
      EXPECT_EQ(r.code, 66);
      EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
}

TEST(KivAnalyze, MissingPluginIsLeftOutWithOneWarning) {
  REQUIRE_OBJECTS("kiv.mel~", "kiv.dct");
  TempDir dir;
  const fs::path pkg = dir / "pkg";
  fs::create_directories(pkg / "externals");
  // The copy of the package is made of links. The extensions can be linked as one folder because
  // nothing in it changes, while the externals are linked one by one so that a single plug-in can
  // be left out.
  fs::create_directory_symlink(package_dir() / "extensions", pkg / "extensions");
  for (const auto& e : fs::directory_iterator(package_dir() / "externals"))
    if (e.path().filename() != "kiv.mel~.so")
      fs::create_symlink(e.path(), pkg / "externals" / e.path().filename());
  const Outcome r = run_kiv({"analyze", "-q", "--package", pkg.string()});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto lines = r.err_lines();
  // One line covers both the missing plug-in and the object that depended on it; a separate
  // warning for kiv.dct would fail here.
  ASSERT_EQ(lines.size(), 1u) << r.err;
  EXPECT_NE(lines[0].find("kiv.mel~"), std::string::npos);
  EXPECT_NE(lines[0].find("kiv.dct"), std::string::npos);  // it takes the mel bands
  const Table t = parse_csv(r.out);
  EXPECT_FALSE(t.has("mel_1"));
  EXPECT_FALSE(t.has("dct_1"));
  // kiv.bark~ doesn't take the mel bands, so its columns must stay. If it isn't built either,
  // there is nothing to ask for.
  EXPECT_TRUE(t.has("bark_1") || !built("kiv.bark~"));
}

TEST(KivAnalyze, PluginFileThatDoesNotLoadIsLeftOutLikeAMissingOne) {
  REQUIRE_OBJECTS("kiv.mel~", "kiv.dct");
  struct Case {
    const char* name;
    // What is written in place of the plug-in. The ELF case is split into two literals because the
    // E after \x7f would otherwise be read as a further hex digit of the escape.
    std::string content;
  } cases[] = {
      {"a text file", "not a plug-in at all\n"},
      {"an empty file", ""},
      {"a truncated ELF header", std::string("\x7f"
                                             "ELF\x02\x01\x01",
                                             7)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path pkg = dir / "pkg";
    fs::create_directories(pkg / "externals");
    fs::create_directories(pkg / "extensions");
    // Linked file by file here, unlike in MissingPluginIsLeftOutWithOneWarning: junk.so is written
    // into this folder below, and through a link to the whole folder it would land in the real
    // package.
    for (const auto& e : fs::directory_iterator(package_dir() / "extensions"))
      fs::create_symlink(e.path(), pkg / "extensions" / e.path().filename());
    for (const auto& e : fs::directory_iterator(package_dir() / "externals"))
      if (e.path().filename() != "kiv.mel~.so")
        fs::create_symlink(e.path(), pkg / "externals" / e.path().filename());
    std::ofstream(pkg / "externals" / "kiv.mel~.so", std::ios::binary) << c.content;
    std::ofstream(pkg / "extensions" / "junk.so", std::ios::binary) << c.content;

    const Outcome r = run_kiv({"analyze", "-q", "--package", pkg.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto lines = r.err_lines();
    // The order is fixed as well: the extension is reported first, the plug-in second.
    ASSERT_EQ(lines.size(), 2u) << r.err;
    // One line for the extension, one for the plug-in and what takes its lists.
    EXPECT_NE(lines[0].find("junk.so: "), std::string::npos) << r.err;
    EXPECT_NE(lines[1].find("kiv.mel~.so: "), std::string::npos) << r.err;
    EXPECT_NE(lines[1].find("kiv.dct"), std::string::npos) << r.err;
    const Table t = parse_csv(r.out);
    EXPECT_FALSE(t.has("mel_1"));
    EXPECT_FALSE(t.has("dct_1"));
    // One file that can't be loaded must not take unrelated objects with it.
    EXPECT_TRUE(t.has("flux"));

    const Outcome info = run_kiv({"info", "--package", pkg.string()});
    // Listing the collection succeeds in spite of the bad file and marks the class on its own
    // line.
    EXPECT_EQ(info.code, 0) << info.err;
    for (const auto& line : split(info.out, '\n')) {
      if (line.rfind("kiv.mel~ ", 0) == 0) {
        EXPECT_NE(line.find("(unloadable: "), std::string::npos);
      }
    }
    // Needed beside the loop, which would also pass if no line began with "kiv.mel~ ".
    EXPECT_NE(info.out.find("(unloadable: "), std::string::npos) << info.out;
    const Outcome one = run_kiv({"info", "kiv.mel~", "--package", pkg.string()});
    // Asked for that one class, the command has nothing to show, so here the same fault is an
    // error.
    EXPECT_EQ(one.code, 64);
    EXPECT_NE(one.err.find("kiv.mel~.so: "), std::string::npos) << one.err;
  }
}

TEST(KivAnalyze, BadInputsGiveTheirExitCodesAndLeaveNoFile) {
  TempDir dir;
  std::ofstream(dir / "text.wav") << "this is not a sound file at all, just some words\n";
  std::ofstream(dir / "empty.wav");
  fs::create_directory(dir / "folder.wav");
  std::ofstream(dir / "taken.csv") << "keep me\n";
  const std::string out = (dir / "out.csv").string();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    // The codes are those of sysexits.h: 64 for wrong usage, 65 for bad data, 66 for input that
    // can't be opened and 73 for output that can't be created. In the case of several files
    // without -d neither file exists, and 64 shows that the command line is judged before the
    // files are opened.
    int code;
  } cases[] = {
      {"missing file", {(dir / "nope.wav").string(), "-o", out}, 66},
      {"a directory", {(dir / "folder.wav").string(), "-o", out}, 66},
      {"not a sound file", {(dir / "text.wav").string(), "-o", out}, 65},
      {"empty file", {(dir / "empty.wav").string(), "-o", out}, 65},
      {"FFT size not a power of two", {"--fft", "1000", "-o", out}, 64},
      {"FFT size too small", {"--fft", "8", "-o", out}, 64},
      {"FFT size too large", {"--fft", "131072", "-o", out}, 64},
      {"overlap larger than the FFT size", {"--fft", "16", "--overlap", "32", "-o", out}, 64},
      {"unknown window", {"--window", "kaiser", "-o", out}, 64},
      {"unknown class", {"-x", "kiv.nothing~", "-o", out}, 64},
      {"unknown attribute", {"-x", "kiv.flux~ @speed 3", "-o", out}, 64},
      {"message the object does not understand",
       {"-x", "kiv.flux~", "-m", "jump 3", "-o", out},
       64},
      {"message before any object", {"-m", "mode 3", "-x", "kiv.flux~", "-o", out}, 64},
      {"unknown option", {"--colour", "-o", out}, 64},
      {"several files without -d", {(dir / "a.wav").string(), (dir / "b.wav").string()}, 64},
      {"output folder missing", {"-o", (dir / "no" / "out.csv").string()}, 73},
      {"output exists", {"-o", (dir / "taken.csv").string()}, 73},
      {"picture with an unknown extension", {"-o", out, "--plot", (dir / "p.gif").string()}, 64},
      {"no thread", {"--threads", "0", "-o", out}, 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"analyze", "-q"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome r = run_kiv(args);
    EXPECT_EQ(r.code, c.code) << r.err;
    // With a failure nothing may reach standard output, so a pipe never gets the start of a table
    // that doesn't end.
    EXPECT_EQ(r.out, "");
    EXPECT_GE(r.err_lines().size(), 1u);
    EXPECT_EQ(r.err_lines().front().rfind("kiv: ", 0), 0u) << r.err;
    // The folder must hold just what the test put there. This catches an out.csv left behind after
    // the failure as well as a temporary file.
    EXPECT_EQ(dir.entries(),
              (std::vector<std::string>{"empty.wav", "folder.wav", "taken.csv", "text.wav"}));
  }
  EXPECT_EQ(read_file(dir / "taken.csv"), "keep me\n");
}

// A thread of the analysis that stops answering (the test package's
// kiv.freqpeak~ never ends its fourth frame): the run ends at the deadline
// with 70 and one line naming the thread, and leaves no file; with -j, in
// every worker.
TEST(KivAnalyze, AThreadThatStopsAnsweringEndsTheRun) {
  TempDir dir;
  for (const char* name : {"a.wav", "b.wav"})
    write_sound(dir / name, harmonic_tone(300.0, 2, 0.3, 0.5, 8000), 1, 8000,
                SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  const std::string a = (dir / "a.wav").string(), b = (dir / "b.wav").string();
  const fs::path out = dir / "out";
  fs::create_directory(out);
  // The macro must be a string literal, as it is joined with the folder's name at compile time.
  const std::string stuck = KIV_TEST_PACKAGES "/stuck";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::size_t lines;
  } cases[] = {
      {"the peaks on a thread",
       {"--threads", "2", "--fft", "256", a, "-o", (out / "t.csv").string()},
       1},
      {"their transforms ahead",
       {"--threads", "3", "--fft", "64", a, "-o", (out / "t.json").string(), "--plot",
        (out / "p.png").string()},
       1},
      {"two files at once",
       {"--threads", "2", "--fft", "256", "-j", "2", "-d", out.string(), a, b},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The tones of 0.5 s at 8000 Hz have 4000 samples, far more than four frames at these FFT
    // sizes, so each run does reach the frame that never ends.
    std::vector<std::string> args = {"analyze",       "-q", "--package",     stuck,         "-x",
                                     "kiv.ampstats~", "-x", "kiv.freqpeak~", "--pitch-fft", "1024"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunOptions o;
    // The program would otherwise wait for its default of 60 s in every case.
    o.env = {"KIV_THREAD_DEADLINE=1"};
    const Outcome r = run_kiv(args, o);
    EXPECT_EQ(r.code, 70) << r.err;
    EXPECT_EQ(r.err_lines().size(), c.lines) << r.err;
    EXPECT_NE(r.err.find("kiv: the peaks' thread has not answered for 1 s"), std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::is_empty(out));
  }
}

TEST(KivAnalyze, ClosedStandardOutputIsAnIoError) {
  // Writing to a pipe whose reader has gone raises SIGPIPE, which would end the program with 128 +
  // 13 = 141 if left at its default. The code 74 shows that the program met the failed write
  // itself and reported it.
  const Outcome r = run_kiv({"analyze", "-q"}, with(&RunOptions::close_stdout, true));
  EXPECT_EQ(r.code, 74) << r.err;
  ASSERT_EQ(r.err_lines().size(), 1u) << r.err;
  EXPECT_NE(r.err.find("closed"), std::string::npos) << r.err;
}

TEST(KivAnalyze, UnreadableFileIsMissingInput) {
  // File permissions don't stop root, so as root the file would be read and the run would succeed.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempDir dir;
  write_sound(dir / "locked.wav", harmonic_tone(300.0, 1, 0.3, 0.1, 8000), 1, 8000,
              SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  fs::permissions(dir / "locked.wav", fs::perms::none);
  const Outcome r = run_kiv({"analyze", "-q", (dir / "locked.wav").string()});
  EXPECT_EQ(r.code, 66) << r.err;
}

TEST(KivFrames, WorkedExamples) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    // Each input line is one frame; each output line gives the frame, the outlet, the kind and the
    // values. With "reim" the real parts come first and the imaginary parts second: "3,0,4,0" is
    // the bins (3, 4) and (0, 0), hence the energies 25 and 0. For the Euclidean flux the first
    // frame is compared with zeros, giving 3, and the second gives √(3² + 4²) = 5.
    std::string input, output;
    // The class this row runs. A missing plug-in drops only its own rows, where REQUIRE_OBJECTS
    // would skip the whole test.
    const char* needs;
  } cases[] = {
      {"spread of 0 1 0 1 at sample rate 8",
       {"kiv.spread~", "--sr", "8", "--fft", "8"},
       "0 1 0 1\n",
       "0 0 signal 1 1 1 1\n",
       "kiv.spread~"},
      {"energy of real and imaginary parts, comma separated",
       {"kiv.energy~", "--sr", "8", "--fft", "8", "--input", "reim"},
       "3,0,4,0\n1 1\n",
       "0 0 signal 25 0\n1 0 signal 2\n",
       "kiv.energy~"},
      {"the hop size reaches the object",
       {"kiv.rolloff~", "@rolloff", "0.5", "--sr", "8", "--fft", "4", "--hop", "2"},
       "1 1 1 1\n",
       "0 0 signal 2 2 2 2\n",
       "kiv.rolloff~"},
      {"a message sent before the frames",
       {"kiv.flux~", "-m", "mode 3", "--sr", "8", "--fft", "2"},
       "3 0\n0 4\n",
       "0 0 signal 3 3\n1 0 signal 5 5\n",
       "kiv.flux~"},
      {"not-a-number and infinities pass through",
       {"kiv.energy~", "--sr", "8", "--fft", "4", "--input", "reim"},
       "nan inf 0 -inf\n",
       "0 0 signal nan inf\n",
       "kiv.energy~"},
      {"lines ending in \\r\\n, as Windows writes them",
       {"kiv.spread~", "--sr", "8", "--fft", "8"},
       "0 1 0 1\r\n0 1 0 1\r\n",
       "0 0 signal 1 1 1 1\n1 0 signal 1 1 1 1\n",
       "kiv.spread~"},
      {"four statistics on four outlets",
       {"kiv.ampstats~", "--sr", "8", "--fft", "4"},
       "1 2 3 6\n",
       "0 0 signal 1 1 1 1\n0 1 signal 3 3 3 3\n0 2 signal 6 6 6 6\n0 3 signal 12 12 12 12\n",
       "kiv.ampstats~"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!built(c.needs)) continue;
    std::vector<std::string> args = {"frames"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome r = run_kiv(args, with(&RunOptions::input, std::string(c.input)));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, c.output);
  }
}

TEST(KivFrames, ListsSentFromTheSchedulerFollowTheirFrame) {
  REQUIRE_OBJECTS("kiv.freqpeak~");
  // 64 bins, all 0 but bin 20: one peak at 20 × (64 / 64) × 0.5 Hz with
  // amplitude 1 / 64.
  std::string frame;
  // The bin number counts from 0. Every value is followed by a space, the last one too, so the
  // reader has to accept a blank before the line's end.
  for (int k = 0; k < 64; ++k) frame += k == 20 ? "1 " : "0 ";
  // The same frame is sent twice, so only the frame number tells the two answers apart. An answer
  // that came late or was held back to the end would show up under the wrong number or out of
  // order.
  const Outcome r = run_kiv(
      {"frames", "kiv.freqpeak~", "@peaks", "4", "@autolength", "1", "--sr", "64", "--fft", "64"},
      with(&RunOptions::input, frame + "\n" + frame + "\n"));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "0 0 list 10 0.015625\n1 0 list 10 0.015625\n");
}

TEST(KivFrames, BadInputs) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    // Faults in the lines of standard input give 65, faults in the arguments 64. An odd count is a
    // fault of the data, because it can't be split into equally many real and imaginary parts.
    int code;
  } cases[] = {
      {"more bins than the FFT size", {"kiv.energy~", "--sr", "8", "--fft", "2"}, "1 2 3\n", 65},
      {"not a number", {"kiv.energy~", "--sr", "8", "--fft", "8"}, "1 two 3\n", 65},
      {"odd count of real and imaginary parts",
       {"kiv.energy~", "--sr", "8", "--fft", "8", "--input", "reim"},
       "1 2 3\n",
       65},
      {"a message class", {"kiv.slope", "--sr", "8", "--fft", "8"}, "1\n", 64},
      {"an unknown class", {"kiv.nothing~", "--sr", "8", "--fft", "8"}, "1\n", 64},
      {"an unknown attribute", {"kiv.flux~", "@speed", "2", "--sr", "8", "--fft", "8"}, "1\n", 64},
      {"FFT size not a power of two", {"kiv.energy~", "--sr", "8", "--fft", "6"}, "1\n", 64},
      {"FFT size too large", {"kiv.energy~", "--sr", "8", "--fft", "131072"}, "1\n", 64},
      {"hop size larger than the FFT size",
       {"kiv.energy~", "--sr", "8", "--fft", "8", "--hop", "9"},
       "1\n",
       64},
      {"no sample rate", {"kiv.energy~", "--fft", "8"}, "1\n", 64},
      {"unknown input", {"kiv.energy~", "--sr", "8", "--fft", "8", "--input", "polar"}, "1\n", 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"frames"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome r = run_kiv(args, with(&RunOptions::input, std::string(c.input)));
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_FALSE(r.err.empty());
  }
}

TEST(KivSend, WorkedExamples) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    // There is no frame number here: an output line starts with the outlet. The slope is that of
    // the best straight line over the positions: for 60 62 64 65 67 it is 17 / 10 = 1.7, and for 1
    // x 3, read as 1 0 3, it is 2 / 2 = 1. In the kiv.fund row, 57 is the note number of 220 Hz,
    // one octave below 69.
    std::string input, output;
    const char* needs;
  } cases[] = {
      {"list slope of five pitches",
       {"kiv.slope", "--", "60", "62", "64", "65", "67"},
       "",
       "0 float 1.7\n",
       "kiv.slope"},
      {"one list per line of stdin",
       {"kiv.decrease"},
       "1 0.5 0.25\n2 2 2\n",
       "0 float -0.2857142857142857\n0 float 0\n",
       "kiv.decrease"},
      {"box attributes and a message before the list",
       {"kiv.dct", "-m", "fbe 1", "--", "0"},
       "",
       "0 list 19.538082402181765\n",
       "kiv.dct"},
      {"fundamental of four partials",
       {"kiv.fund", "@freqmin", "20", "@freqmax", "22050", "--", "220", "1", "440", "1", "660", "1",
        "880", "1"},
       "",
       "0 list 57 4\n",
       "kiv.fund"},
      {"a symbol counts as 0", {"kiv.slope", "--", "1", "x", "3"}, "", "0 float 1\n", "kiv.slope"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!built(c.needs)) continue;
    std::vector<std::string> args = {"send"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome r = run_kiv(args, with(&RunOptions::input, std::string(c.input)));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, c.output);
  }
}

TEST(KivSend, VirtualFundamentalReportsInOrderAndWarnsOnStderr) {
  REQUIRE_OBJECTS("kiv.virtfund");
  const Outcome ok = run_kiv({"send", "kiv.virtfund", "--", "200", "300"});
  ASSERT_EQ(ok.code, 0) << ok.err;
  const auto lines = split(ok.out, '\n');
  // Three messages and the empty piece after the last newline, which split() keeps.
  ASSERT_EQ(lines.size(), 4u) << ok.out;
  // The time taken differs from run to run, so only the name is checked. The two reports on outlet
  // 1 come before the result on outlet 0.
  EXPECT_EQ(lines[0].rfind("1 calculation_time ", 0), 0u);
  EXPECT_EQ(lines[1], "1 success 1");
  // 100 Hz is the largest frequency that both 200 and 300 are multiples of. The prefix leaves room
  // for further decimals.
  EXPECT_EQ(lines[2].rfind("0 float 100.0", 0), 0u);
  const Outcome limit =
      run_kiv({"send", "kiv.virtfund", "@max_iterations", "1", "--ints", "--", "440", "660"});
  ASSERT_EQ(limit.code, 0) << limit.err;
  // Running out of iterations is an answer and not an error: the exit code stays 0, the report
  // says 0 for success, and the object's own warning goes to stderr.
  EXPECT_NE(limit.out.find("1 success 0\n"), std::string::npos) << limit.out;
  EXPECT_NE(limit.err.find("kiv.virtfund: warning: had to stop, too many iterations"),
            std::string::npos);
}

TEST(KivSend, BadInputs) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {"a signal class", {"kiv.flux~", "--", "1", "2"}, 64},
      {"an unknown class", {"kiv.nothing", "--", "1"}, 64},
      {"an unknown attribute", {"kiv.fund", "@grain", "2", "--", "1"}, 64},
      {"a package that is not there", {"--package", "/nonexistent", "kiv.slope", "--", "1"}, 66},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"send"};
    // --package has to stand before the command here, so the arguments are rebuilt: the option and
    // its value, then "send", then the rest from the third argument on. The row becomes "--package
    // /nonexistent send kiv.slope -- 1".
    if (c.args[0] == "--package") args = {c.args[0], c.args[1], "send"};
    args.insert(args.end(), c.args.begin() + (c.args[0] == "--package" ? 2 : 0), c.args.end());
    const Outcome r = run_kiv(args);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

// kiv send and kiv frames read numbers alike: one too large for a double is
// refused with the token named, cut short; one too small to be told from
// zero reads as 0; a long bad token is not echoed whole.
TEST(KivNumbers, SendAndFramesReadTokensAlike) {
  REQUIRE_OBJECTS("kiv.slope", "kiv.energy~");
  // 400 nines are about 1e400, beyond the largest double of about 1.8e308. The million digits and
  // the million letters test that a long token is neither echoed whole nor upsets the reader.
  const std::string digits(400, '9'), huge(1000000, '7'), word(1000000, 'w');
  struct Case {
    const char* name;
    std::string token;
    // The two commands differ on words only: kiv send takes one as a symbol, which counts as 0,
    // while kiv frames needs numbers and refuses it.
    bool send_ok, frames_ok;  // else refused with 65
    const char* as;           // what an accepted token reads as
    const char* said;         // in the refusal
  } cases[] = {
      {"1e400", "1e400", false, false, "", "\"1e400\" is a number too large for a double"},
      {"-1.8e308", "-1.8e308", false, false, "", "\"-1.8e308\" is a number too large"},
      {"400 nines", digits, false, false, "",
       "\"9999999999999999999999999999999999999999... (400 bytes)\""},
      {"a million digits", huge, false, false, "", "(1000000 bytes)\" is a number too large"},
      {"1e-400", "1e-400", true, true, "0", ""},
      {"-1e-400", "-1e-400", true, true, "0", ""},
      {"1e-324 rounds to 0", "1e-324", true, true, "0", ""},
      {"a million letters", word, true, false, "x", "(1000000 bytes)\" is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto send = [](const std::string& t) {
      // The token stands between two good numbers, so a reader that stopped at it or dropped it
      // would give another result.
      return run_kiv({"send", "kiv.slope"}, with(&RunOptions::input, "3 " + t + " 9\n"));
    };
    const auto frames = [](const std::string& t) {
      return run_kiv({"frames", "kiv.energy~", "--sr", "8", "--fft", "8"},
                     with(&RunOptions::input, "3 " + t + " 9\n"));
    };
    const Outcome s = send(c.token), f = frames(c.token);
    for (const Outcome* r : {&s, &f}) {
      const bool ok = r == &s ? c.send_ok : c.frames_ok;
      SCOPED_TRACE(r == &s ? "kiv send" : "kiv frames");
      if (ok) {
        EXPECT_EQ(r->code, 0) << r->err.substr(0, 300);
        EXPECT_EQ(r->out, (r == &s ? send(c.as) : frames(c.as)).out);
      } else {
        EXPECT_EQ(r->code, 65) << r->err.substr(0, 300);
        EXPECT_EQ(r->out, "");
        EXPECT_NE(r->err.find(c.said), std::string::npos) << r->err.substr(0, 300);
        // With the million-byte tokens this is what proves that the message is cut short. The
        // failure texts are limited to 300 bytes for the same reason.
        EXPECT_LT(r->err.size(), 200u) << r->err.substr(0, 300);
      }
    }
  }
}

TEST(KivProgram, WrongThreadDeadlineIsSaidOnceWithTheDefault) {
  TempDir dir;
  for (const char* name : {"a.wav", "b.wav"})
    write_sound(dir / name, harmonic_tone(440.0, 3, 0.5, 0.25, 8000), 1, 8000,
                SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  const std::string twenty(20, '9'), long_value(1000, '5');
  struct Case {
    // Accepted are whole seconds up to 86400, one day; 0, 86401, a sign, an exponent and a leading
    // space are all refused. Twenty nines don't fit in 64 bits, so a reader that wrapped around
    // could take them for a valid value.
    std::string value;
    const char* said;  // empty: no warning
  } cases[] = {
      {"0", "KIV_THREAD_DEADLINE=\"0\" is not"},
      {"-1", "KIV_THREAD_DEADLINE=\"-1\" is not"},
      {"abc", "KIV_THREAD_DEADLINE=\"abc\" is not"},
      {"1e9", "KIV_THREAD_DEADLINE=\"1e9\" is not"},
      {"86401", "KIV_THREAD_DEADLINE=\"86401\" is not"},
      {twenty, "KIV_THREAD_DEADLINE=\"99999999999999999999\" is not"},
      {" 5", "KIV_THREAD_DEADLINE=\" 5\" is not"},
      {long_value, "(1000 bytes)\" is not"},
      {"5", ""},
      {"86400", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.substr(0, 30));
    // Two files on two workers show that the warning is given once for the run and not once per
    // file. --force is needed because every case writes its tables to the same folder.
    const Outcome r = run_kiv({"analyze", "-q", "-j", "2", "-d", (dir / "out").string(), "--force",
                               (dir / "a.wav").string(), (dir / "b.wav").string()},
                              with(&RunOptions::env, {"KIV_THREAD_DEADLINE=" + c.value}));
    // A wrong value doesn't end the run; the analysis goes on with the default deadline.
    EXPECT_EQ(r.code, 0) << r.err;
    // An empty text marks a value that must be accepted without a word.
    if (*c.said) {
      ASSERT_EQ(r.err_lines().size(), 1u) << r.err;
      EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("the default of 60 s is used"), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.err, "");
    }
  }
}

TEST(KivInfo, ListsTheCollectionAndShowsWhatAClassRegistered) {
  const Outcome all = run_kiv({"info"});
  ASSERT_EQ(all.code, 0) << all.err;
  // A line per class and the last newline.
  EXPECT_EQ(split(all.out, '\n').size(), registry::collection().size() + 1);
  EXPECT_NE(all.out.find("kiv.virtfund"), std::string::npos);

  // kiv.energy~ is looked at without asking whether it is built, so this test needs that plug-in.
  // kiv.flux~ below is checked only if it is there.
  const Outcome energy = run_kiv({"info", "kiv.energy~"});
  ASSERT_EQ(energy.code, 0) << energy.err;
  EXPECT_NE(energy.out.find("0: (signal) Real / X Input"), std::string::npos) << energy.out;
  EXPECT_NE(energy.out.find("0: (signal) Energy Out"), std::string::npos);
  EXPECT_NE(energy.out.find("attributes: none"), std::string::npos);

  if (built("kiv.flux~")) {
    const Outcome flux = run_kiv({"info", "kiv.flux~"});
    ASSERT_EQ(flux.code, 0) << flux.err;
    EXPECT_NE(flux.out.find("@frame  (long)  \"Number of Frame(s) Delay\""), std::string::npos)
        << flux.out;
    EXPECT_NE(flux.out.find("range: 1 to 16"), std::string::npos);
    EXPECT_NE(flux.out.find("values: 0 Peeters, 1 Positive, 2 Negative, 3 Euclidean"),
              std::string::npos);
    EXPECT_NE(flux.out.find("amplitudes: (signal) amplitude input (or root amplitude input)"),
              std::string::npos);
  }
  // A class outside the collection is a usage error, as in the other commands.
  EXPECT_EQ(run_kiv({"info", "kiv.nothing"}).code, 64);
}

TEST(KivProgram, HelpVersionAndUsage) {
  const Outcome help = run_kiv({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("analyze"), std::string::npos);
  // Each command has to answer --help by itself, before it asks for the arguments it otherwise
  // needs: kiv frames, for one, is given no class and no sample rate here.
  for (const char* command : {"analyze", "frames", "send", "info"}) {
    const Outcome r = run_kiv({command, "--help"});
    EXPECT_EQ(r.code, 0) << command;
    EXPECT_NE(r.out.find("Examples:"), std::string::npos) << command;
  }
  const Outcome version = run_kiv({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out.rfind("kiv ", 0), 0u);
  // Started with no command the program doesn't fall back on a default one: it refuses with 64, as
  // it does for a command it doesn't know.
  EXPECT_EQ(run_kiv({}).code, 64);
  EXPECT_EQ(run_kiv({"transmogrify"}).code, 64);
}

}  // namespace
}  // namespace kiv::test
