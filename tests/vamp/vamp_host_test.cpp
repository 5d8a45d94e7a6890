// The Vamp library through Debian's Vamp host SDK, as any host loads it
// (VAMP_PATH): every plug-in is listed, and each output of each plug-in,
// run on test sounds, equals the corresponding columns of kiv analyze at the
// same FFT size, overlap and window, value for value up to the output's
// 32-bit rounding, with the same time stamps; each parameter once away from
// its default.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <vamp-hostsdk/PluginLoader.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "registry/classes.h"

namespace {

namespace fs = std::filesystem;
using Vamp::Plugin;
using Vamp::HostExt::PluginLoader;

constexpr double kRate = 44100.0;
constexpr char kLibrary[] = "kiv-descriptors";

// ---- Test sounds ----

struct Sound {
  const char* name;
  std::vector<float> samples;
};

std::vector<Sound> sounds() {
  std::vector<Sound> out;
  const double two_pi = 2.0 * std::numbers::pi;
  {
    // A note of six partials that swells and fades, with vibrato.
    std::vector<float> s(35000);
    for (size_t j = 0; j < s.size(); ++j) {
      const double t = j / kRate;
      const double f = 220.0 * (1.0 + 0.01 * std::sin(two_pi * 5.0 * t));
      const double env = std::sin(std::numbers::pi * j / s.size());
      double v = 0.0;
      for (int h = 1; h <= 6; ++h) v += std::sin(two_pi * f * h * t) / h;
      s[j] = static_cast<float>(0.3 * env * v);
    }
    out.push_back({"partials", std::move(s)});
  }
  {
    // A sweep from 100 Hz to 8 kHz.
    std::vector<float> s(26000);
    double phase = 0.0;
    for (size_t j = 0; j < s.size(); ++j) {
      phase += two_pi * (100.0 + 7900.0 * j / s.size()) / kRate;
      s[j] = static_cast<float>(0.5 * std::sin(phase));
    }
    out.push_back({"sweep", std::move(s)});
  }
  {
    // Noise, the same every run.
    std::vector<float> s(20000);
    uint32_t x = 12345;
    for (float& v : s) {
      x = x * 1664525u + 1013904223u;
      v = static_cast<float>((x >> 8) / 16777216.0 - 0.5);
    }
    out.push_back({"noise", std::move(s)});
  }
  {
    // Silence, one impulse, silence: a length no hop divides.
    std::vector<float> s(10007, 0.0f);
    s[5000] = 0.9f;
    out.push_back({"impulse", std::move(s)});
  }
  return out;
}

void write_wav(const fs::path& path, const std::vector<float>& samples) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(kRate);
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  sf_writef_float(f, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(f);
}

// ---- kiv analyze's table ----

struct Table {
  std::vector<std::string> columns;
  std::vector<std::vector<std::optional<double>>> rows;
  int column(const std::string& name) const {
    const auto it = std::find(columns.begin(), columns.end(), name);
    return it == columns.end() ? -1 : static_cast<int>(it - columns.begin());
  }
};

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, ',')) cells.push_back(cell);
  if (!line.empty() && line.back() == ',') cells.emplace_back();
  return cells;
}

Table read_table(const fs::path& path) {
  Table t;
  std::ifstream in(path);
  std::string line;
  if (!std::getline(in, line)) return t;
  t.columns = split(line);
  while (std::getline(in, line)) {
    std::vector<std::optional<double>> row;
    for (const auto& cell : split(line))
      row.push_back(cell.empty() ? std::nullopt
                                 : std::optional(std::strtod(cell.c_str(), nullptr)));
    row.resize(t.columns.size());
    t.rows.push_back(std::move(row));
  }
  return t;
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// kiv analyze on a sound with the objects given (none: the default set).
Table analyze(const fs::path& sound, const std::vector<std::string>& arguments,
              const fs::path& out) {
  std::string command =
      quoted(KIV_PROGRAM) + " analyze " + quoted(sound) + " -q --force -o " + quoted(out);
  for (const auto& a : arguments) command += " " + quoted(a);
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return read_table(out);
}

// ---- The plug-ins through the host SDK ----

using Features = std::vector<Plugin::Feature>;

struct PluginRun {
  std::vector<Features> outputs;  // by output index
  Plugin::OutputList descriptors;
};

// Runs the plug-in as Sonic Visualiser does: blocks of blockSize samples
// every step, while a block starts inside the sound, zeros past its end.
PluginRun run_plugin(const std::string& key, const std::map<std::string, float>& parameters,
                     const std::vector<float>& samples, size_t block, size_t step) {
  PluginRun r;
  std::unique_ptr<Plugin> plugin(PluginLoader::getInstance()->loadPlugin(key, kRate, 0));
  EXPECT_TRUE(plugin) << key;
  if (!plugin) return r;
  for (const auto& [id, v] : parameters) plugin->setParameter(id, v);
  EXPECT_TRUE(plugin->initialise(1, step, block)) << key;
  r.descriptors = plugin->getOutputDescriptors();
  r.outputs.resize(r.descriptors.size());
  const auto take = [&](const Plugin::FeatureSet& set) {
    for (const auto& [index, features] : set)
      r.outputs[static_cast<size_t>(index)].insert(r.outputs[static_cast<size_t>(index)].end(),
                                                   features.begin(), features.end());
  };
  std::vector<float> buffer(block);
  for (size_t start = 0; start < samples.size(); start += step) {
    for (size_t j = 0; j < block; ++j)
      buffer[j] = start + j < samples.size() ? samples[start + j] : 0.0f;
    const float* channels[] = {buffer.data()};
    take(plugin->process(channels, Vamp::RealTime::frame2RealTime(static_cast<long>(start),
                                                                  static_cast<unsigned>(kRate))));
  }
  take(plugin->getRemainingFeatures());
  return r;
}

// ---- What each plug-in is in kiv analyze ----

// A parameter away from its default, and the same setting for kiv analyze.
struct Setting {
  const char* plugin;
  const char* parameter;
  float value;
  const char* message;  // sent to the object before the DSP set-up
};

const Setting kSettings[] = {
    {"kiv-flux", "frame", 3.0f, "frame 3"},
    {"kiv-flux", "mode", 3.0f, "mode 3"},
    {"kiv-centroid", "threshold", 0.5f, "threshold 0.5"},
    {"kiv-spread", "threshold", 0.5f, "threshold 0.5"},
    {"kiv-skewness", "threshold", 0.5f, "threshold 0.5"},
    {"kiv-kurtosis", "threshold", 0.5f, "threshold 0.5"},
    {"kiv-slope", "mode", 1.0f, "mode 1"},
    {"kiv-rolloff", "rolloff", 0.5f, "rolloff 0.5"},
    {"kiv-decrease", "binmin", 4.0f, "binmin 4"},
    {"kiv-freqpeak", "threshold", 0.25f, "threshold 0.25"},
    {"kiv-freqpeak", "autolength", 1.0f, "autolength 1"},
    {"kiv-freqpeak", "peaks", 8.0f, "peaks 8"},
    {"kiv-mel", "bands", 40.0f, "bands 40"},
    {"kiv-flatness", "freq1", 100.0f, "freq 100 500 1000 2000 4000"},
    {"kiv-flatness", "freq2", 750.0f, "freq 250 750 1000 2000 4000"},
    {"kiv-flatness", "freq3", 1500.0f, "freq 250 500 1500 2000 4000"},
    {"kiv-flatness", "freq4", 3000.0f, "freq 250 500 1000 3000 4000"},
    {"kiv-flatness", "freq5", 8000.0f, "freq 250 500 1000 2000 8000"},
    {"kiv-pitch", "overlap", 2.0f, nullptr},
};

struct Case {
  std::string plugin;  // identifier
  std::string label;
  std::map<std::string, float> parameters;
  std::vector<std::string> message;  // -m MESSAGE for kiv analyze
  size_t block, step;
};

std::string class_of(const std::string& plugin) {
  for (const auto& entry : kiv::registry::collection()) {
    std::string id;
    for (char c : entry.name)
      if (c != '~') id += c == '.' ? '-' : c;
    if (id == plugin && entry.kind == kiv::registry::ClassKind::kSignal)
      return std::string(entry.name);
  }
  return {};
}

// The table's columns of one output: the base (or base_suffix) alone, or
// numbered after it.
std::vector<int> columns_of(const Table& t, const std::string& prefix) {
  std::vector<int> out;
  if (const int c = t.column(prefix); c >= 0) return {c};
  for (size_t i = 0; i < t.columns.size(); ++i)
    if (t.columns[i].rfind(prefix + "_", 0) == 0) out.push_back(static_cast<int>(i));
  return out;
}

std::string prefix_of(const std::string& plugin, const Plugin::OutputDescriptor& o,
                      size_t outputs) {
  if (plugin == "kiv-pitch") {
    if (o.identifier == "fund-pitch") return "fund_pitch";
    if (o.identifier == "fund-amplitude") return "fund_amp";
    return o.identifier;
  }
  const auto* entry = kiv::registry::find_class(class_of(plugin));
  const std::string base(entry ? entry->column_base : "");
  return outputs == 1 ? base : base + "_" + o.identifier;
}

void compare(const Case& c, const PluginRun& run, const Table& table, const std::string& where) {
  const int time_column = table.column("time");
  ASSERT_GE(time_column, 0) << where;
  ASSERT_FALSE(run.descriptors.empty()) << where;
  for (size_t o = 0; o < run.descriptors.size(); ++o) {
    const auto& d = run.descriptors[o];
    const std::string prefix = prefix_of(c.plugin, d, run.descriptors.size());
    const std::vector<int> cols = columns_of(table, prefix);
    ASSERT_FALSE(cols.empty()) << where << ": no column " << prefix;
    // Row by row: the row's values before its first empty cell, and the
    // feature of that frame, if any.
    std::map<std::pair<int, int>, const Plugin::Feature*> by_time;
    for (const auto& f : run.outputs[o]) {
      ASSERT_TRUE(f.hasTimestamp) << where;
      const auto [it, fresh] = by_time.emplace(std::pair(f.timestamp.sec, f.timestamp.nsec), &f);
      ASSERT_TRUE(fresh) << where << ": two features at " << f.timestamp.toString();
    }
    size_t matched = 0;
    for (size_t r = 0; r < table.rows.size(); ++r) {
      const auto& row = table.rows[r];
      std::vector<double> expected;
      for (int col : cols) {
        if (!row[static_cast<size_t>(col)]) break;
        expected.push_back(*row[static_cast<size_t>(col)]);
      }
      const double time = *row[static_cast<size_t>(time_column)];
      const auto stamp = Vamp::RealTime::fromSeconds(time);
      const Plugin::Feature* f = nullptr;
      for (const auto& key :
           {std::pair(stamp.sec, stamp.nsec), std::pair(stamp.sec, stamp.nsec - 1),
            std::pair(stamp.sec, stamp.nsec + 1)})
        if (const auto it = by_time.find(key); it != by_time.end()) f = it->second;
      const std::string at = where + " " + d.identifier + " frame " + std::to_string(r);
      if (expected.empty()) {
        EXPECT_EQ(f, nullptr) << at << ": a feature where the table has none";
        continue;
      }
      ASSERT_NE(f, nullptr) << at << ": no feature at " << time;
      ++matched;
      const double ts = f->timestamp.sec + f->timestamp.nsec * 1e-9;
      EXPECT_NEAR(ts, time, 1e-9) << at;
      ASSERT_EQ(f->values.size(), expected.size()) << at;
      if (d.hasFixedBinCount) {
        EXPECT_EQ(d.binCount, expected.size()) << at;
      }
      for (size_t k = 0; k < expected.size(); ++k) {
        const float want = static_cast<float>(expected[k]);
        if (std::isnan(want))
          EXPECT_TRUE(std::isnan(f->values[k])) << at << " value " << k;
        else
          EXPECT_EQ(f->values[k], want) << at << " value " << k;
      }
    }
    EXPECT_EQ(matched, run.outputs[o].size())
        << where << " " << d.identifier << ": features at times the table does not have";
  }
}

class VampHost : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = fs::temp_directory_path() / ("kiv_vamp_host_test." + std::to_string(getpid()));
    fs::create_directories(dir_);
    for (auto& s : sounds()) {
      write_wav(dir_ / (std::string(s.name) + ".wav"), s.samples);
      sounds_.push_back(std::move(s));
    }
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  static std::vector<std::string> plugin_ids() {
    std::vector<std::string> ids;
    for (const auto& key : PluginLoader::getInstance()->listPlugins())
      if (key.rfind(std::string(kLibrary) + ":", 0) == 0)
        ids.push_back(key.substr(std::string(kLibrary).size() + 1));
    return ids;
  }

  void check(const Case& c) {
    const bool pitch = c.plugin == "kiv-pitch";
    for (const auto& s : sounds_) {
      const fs::path wav = dir_ / (std::string(s.name) + ".wav");
      std::vector<std::string> args;
      if (pitch) {
        // The default set, whose pitch columns the plug-in gives; its frames
        // are those of overlap × step samples.
        const int overlap =
            static_cast<int>(c.parameters.count("overlap") ? c.parameters.at("overlap") : 4);
        args = {"--fft",       std::to_string(overlap * c.step),
                "--overlap",   std::to_string(overlap),
                "--pitch-fft", std::to_string(c.block)};
      } else {
        args = {"-x", class_of(c.plugin)};
        for (const auto& m : c.message) args.insert(args.end(), {"-m", m});
        // kiv.freqpeak~ at the plug-in's frame size too: one container.
        args.insert(args.end(),
                    {"--fft", std::to_string(c.block), "--pitch-fft", std::to_string(c.block),
                     "--overlap", std::to_string(c.block / c.step), "--spectrum"});
      }
      const Table table = analyze(wav, args, dir_ / "table.csv");
      ASSERT_FALSE(table.rows.empty()) << c.plugin << " " << s.name;
      const PluginRun run = run_plugin(std::string(kLibrary) + ":" + c.plugin, c.parameters,
                                       s.samples, c.block, c.step);
      compare(c, run, table, c.plugin + " (" + c.label + ") on " + s.name);
    }
  }

  static inline fs::path dir_;
  static inline std::vector<Sound> sounds_;
};

// The library holds a plug-in per signal class of the registry and the
// pitch chain, found where VAMP_PATH points, and every plug-in's parameters
// are those the settings above cover.
TEST_F(VampHost, ListsEverySignalClassAndThePitch) {
  std::set<std::string> wanted = {"kiv-pitch"};
  for (const auto& entry : kiv::registry::collection())
    if (entry.kind == kiv::registry::ClassKind::kSignal) {
      std::string id;
      for (char ch : entry.name)
        if (ch != '~') id += ch == '.' ? '-' : ch;
      wanted.insert(id);
    }
  const auto ids = plugin_ids();
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()), wanted);
  for (const auto& id : ids) {
    std::unique_ptr<Plugin> p(
        PluginLoader::getInstance()->loadPlugin(std::string(kLibrary) + ":" + id, kRate, 0));
    ASSERT_TRUE(p) << id;
    EXPECT_EQ(p->getInputDomain(), Plugin::TimeDomain) << id;
    for (const auto& d : p->getParameterDescriptors()) {
      const bool covered = std::any_of(
          std::begin(kSettings), std::end(kSettings),
          [&](const Setting& s) { return id == s.plugin && d.identifier == s.parameter; });
      EXPECT_TRUE(covered) << id << " parameter " << d.identifier << " has no setting to test";
      EXPECT_LE(d.minValue, d.defaultValue) << id << " " << d.identifier;
      EXPECT_GE(d.maxValue, d.defaultValue) << id << " " << d.identifier;
      if (!d.valueNames.empty()) {
        EXPECT_EQ(d.valueNames.size(), static_cast<size_t>(d.maxValue - d.minValue + 1))
            << id << " " << d.identifier;
      }
    }
  }
}

// Every output of every plug-in at its defaults and at another frame size
// and overlap, then with each parameter set away from its default.
TEST_F(VampHost, EveryOutputEqualsKivAnalyze) {
  std::vector<Case> cases;
  for (const auto& id : plugin_ids()) {
    const bool pitch = id == "kiv-pitch";
    const size_t block = pitch ? 4096 : 1024;
    cases.push_back({id, "defaults", {}, {}, block, 256});
    if (!pitch) cases.push_back({id, "2048 samples, overlap 2", {}, {}, 2048, 1024});
    for (const auto& s : kSettings)
      if (id == s.plugin)
        cases.push_back(
            {id,
             std::string(s.parameter) + " " + std::to_string(s.value),
             {{s.parameter, s.value}},
             s.message ? std::vector<std::string>{s.message} : std::vector<std::string>{},
             block,
             256});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plugin + " " + c.label);
    check(c);
  }
}

}  // namespace
