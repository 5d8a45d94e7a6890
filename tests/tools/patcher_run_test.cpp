// The package's pfft~ patchers run as a pfft~ runs them: the object of each
// is made from its box text inside the stand-in host's pfft~, wired to the
// container's spectrum and outlets as the patcher's cords say, and run on a
// test sound; what reaches the pfft~'s outlets must be, frame by frame,
// what kiv frames prints for the same object on the same spectra.
#include <cmath>
#include <map>
#include <numbers>

#include "host_fixture.h"
#include "pfft.h"
#include "program_runner.h"
#include "registry/classes.h"
#include "tools/output/numbers.h"
#include "tools/package/patcher.h"

namespace kiv::test {
namespace {

using tool::package::PatcherBox;

constexpr std::int32_t kFftSize = 1024;
constexpr std::int32_t kHop = 256;
constexpr double kSampleRate = 44100.0;

// 4096 samples (16 frames): a tone of five partials on 330 Hz gliding up a
// fifth, over quiet noise from a fixed generator, then an eighth of silence.
std::vector<double> test_sound() {
  std::vector<double> x(4096, 0.0);
  std::uint32_t state = 12345;
  double phase = 0.0;
  for (std::size_t j = 0; j < 3584; ++j) {
    const double f0 = 330.0 * std::pow(1.5, static_cast<double>(j) / 3584.0);
    phase += 2.0 * std::numbers::pi * f0 / kSampleRate;
    double v = 0.0;
    for (int h = 1; h <= 5; ++h) v += 0.2 / h * std::sin(h * phase);
    state = state * 1664525u + 1013904223u;
    x[j] = v + 0.01 * (static_cast<double>(state >> 8) / 8388608.0 - 1.0);
  }
  return x;
}

struct Wiring {
  const PatcherBox* object = nullptr;
  bool real_imag = false;          // fftin~ outlets 0 and 1 into inlets 0 and 1
  std::map<int, int> pfft_outlet;  // object outlet -> the pfft~'s outlet
};

Wiring read_wiring(const tool::package::Patcher& p) {
  Wiring w;
  const PatcherBox* fftin = nullptr;
  for (const PatcherBox& b : p.boxes) {
    if (b.class_name().rfind("kiv.", 0) == 0) w.object = &b;
    if (b.class_name() == "fftin~") fftin = &b;
  }
  if (!w.object || !fftin) return w;
  bool re = false, im = false;
  for (const auto& l : p.lines) {
    if (l.source == fftin->id && l.destination == w.object->id) {
      re = re || (l.outlet == 0 && l.inlet == 0);
      im = im || (l.outlet == 1 && l.inlet == 1);
    }
    if (l.source == w.object->id) {
      const PatcherBox* to = p.find(l.destination);
      const std::string c = to ? to->class_name() : "";
      const auto args = to ? to->arguments() : std::vector<std::string>{};
      if ((c == "fftout~" || c == "out") && !args.empty())
        w.pfft_outlet[l.outlet] = std::stoi(args[0]) - 1;
    }
  }
  w.real_imag = re && im;
  return w;
}

void append_values(std::string& line, std::span<const double> values) {
  for (double v : values) {
    line += ' ';
    tool::output::append_number(line, v);
  }
}

class PfftPatcherRun : public HostTest {};

TEST_F(PfftPatcherRun, EachSignalObjectsPatcherGivesWhatKivFramesGives) {
  const auto sound = test_sound();
  int patchers = 0, signal_classes = 0;
  for (const registry::ClassEntry& e : registry::collection()) {
    if (e.kind != registry::ClassKind::kSignal) continue;
    ++signal_classes;
    SCOPED_TRACE(std::string(e.name));
    const auto file =
        std::filesystem::path(KIV_SOURCE_DIR) / "patchers" / (std::string(e.name) + ".pfft.maxpat");
    const tool::package::Patcher patcher = tool::package::read_patcher(file);
    const Wiring w = read_wiring(patcher);
    ASSERT_TRUE(w.object) << file;
    ASSERT_TRUE(w.real_imag) << "fftin~ does not feed both inlets";

    host::Pfft pfft({kFftSize, kHop, kSampleRate, host::Window::kHann});
    t_object* object = host.create(w.object->text, &pfft.container());
    ASSERT_TRUE(object) << w.object->text;
    const int index = pfft.add(object, host::SpectralInput::kRealImag);
    ASSERT_EQ(static_cast<int>(w.pfft_outlet.size()), host.outlet_count(object))
        << "every outlet goes out of the pfft~";
    std::vector<host::Message> sent;
    host.set_sink(object, [&sent](t_object*, const host::MessageView& m) { sent.emplace_back(m); });
    pfft.start();

    // What reaches the pfft~'s outlets, and the spectra the object was given.
    std::string through_patch, spectra;
    const auto on_frame = [&](std::int64_t i, double) {
      host.run_clocks();
      const std::string frame = std::to_string(i) + " ";
      std::string line;
      append_values(line, pfft.real());
      append_values(line, pfft.imag());
      spectra += line.substr(1) + "\n";
      for (int k = 0; k < pfft.chain().signal_outlets(index); ++k) {
        std::string out = frame + std::to_string(w.pfft_outlet.at(k)) + " signal";
        append_values(out, pfft.chain().output(index, k).first(pfft.real().size()));
        through_patch += out + "\n";
      }
      for (const auto& m : sent) {
        std::string out = frame + std::to_string(w.pfft_outlet.at(m.outlet)) + " " + m.selector;
        for (const t_atom& a : m.atoms) out += " " + host::atom_text(a);
        through_patch += out + "\n";
      }
      sent.clear();
    };
    pfft.process(sound, on_frame);
    pfft.finish(on_frame);
    pfft.stop();
    host.set_sink(object, nullptr);
    host.destroy(object);

    std::vector<std::string> args{"frames"};
    for (const std::string& word : tool::package::box_words(w.object->text)) args.push_back(word);
    for (const char* a : {"--sr", "44100", "--fft", "1024", "--hop", "256", "--input", "reim"})
      args.emplace_back(a);
    const Outcome r = run_kiv(args, with(&RunOptions::input, spectra));
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_FALSE(through_patch.empty());
    const auto a = split(through_patch, '\n'), b = split(r.out, '\n');
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "line " << i;
    ++patchers;
  }
  EXPECT_EQ(patchers, signal_classes);
}

}  // namespace
}  // namespace kiv::test
