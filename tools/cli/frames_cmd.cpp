// kiv frames: one signal object inside a container, fed spectral frames
// read from standard input, one frame per line.
#include <cmath>
#include <iostream>
#include <string>

#include "tools/analysis/objects.h"
#include "tools/cli/commands.h"
#include "tools/cli/stdin_lines.h"
#include "tools/failure.h"
#include "tools/output/numbers.h"
#include "tools/output/output.h"
#include "tools/package/package.h"
#include "tools/text.h"

namespace kiv::tool::cli {

namespace {

// Puts a space before each atom, so the text can follow a selector directly: "list" with atoms 1
// and 2 becomes "list 1 2", and a message without atoms adds nothing.
void append_atoms(std::string& line, const std::vector<t_atom>& atoms) {
  for (const t_atom& a : atoms) {
    line += ' ';
    line += host::atom_text(a);
  }
}

}  // namespace

// Members are destroyed in reverse order, so the host, declared first, outlives the container and
// the chain. The message sink holds a reference to this struct, which therefore must keep its
// address; the unique_ptr in FrameRunner sees to that.
struct FrameRunner::State {
  State(const std::filesystem::path& package, std::int32_t n, std::int32_t hop)
      : host(package, false), container(n, hop) {}
  host::Host host;
  host::Container container;
  std::unique_ptr<host::DspChain> chain;
  t_object* object = nullptr;
  int index = -1;
  bool reim = false;
  std::int32_t fft_size = 0;
  // The bin count of the last frame, which trims what output() returns; 0 until the first run().
  std::size_t bins = 0;
  std::vector<host::Message> sent;
};

FrameRunner::FrameRunner(const FramesOptions& o) {
  const registry::ClassEntry& entry = analysis::class_of_box(o.class_name);
  if (entry.kind != registry::ClassKind::kSignal)
    throw Failure(kUsage,
                  std::string(entry.name) + " is a message object: send it lists with kiv send");
  const std::int32_t n = o.fft_size;
  // A power of two shares no bit with the number below it: 1024 & 1023 is 0, while 1000 & 999 is
  // 992. The test n < 2 is needed as well, since 0 would pass the bit test; it also catches an
  // fft_size left at its default of 0.
  if (n < 2 || n > 65536 || (n & (n - 1)) != 0)
    throw Failure(kUsage, "--fft " + std::to_string(n) +
                              ": the FFT size must be a power of two from 2 to 65536");
  // Without a hop size the hop equals the FFT size, so the frames do not overlap.
  const std::int32_t hop = o.hop_size.value_or(n);
  if (hop < 1 || hop > n)
    throw Failure(kUsage, "--hop " + std::to_string(hop) +
                              ": the hop size must be a whole number from 1 to the FFT size " +
                              std::to_string(n));
  if (const std::string problem = analysis::sample_rate_problem(o.sample_rate); !problem.empty())
    throw Failure(kUsage, "--sr: " + problem);
  if (o.input != "amp" && o.input != "reim")
    throw Failure(kUsage, "--input " + o.input + ": use amp or reim");
  const auto package_dir = package::find_package(o.package);
  package::require_plugin(package_dir, entry.name);

  state_ = std::make_unique<State>(package_dir, n, hop);
  State& s = *state_;
  s.reim = o.input == "reim";
  s.fft_size = n;
  s.host.set_strict_blocks(false);
  for (const auto& problem : package::extension_problems(s.host))
    notes_.push_back("left out: " + problem);
  s.object = analysis::make_object(s.host, analysis::box_text(o.class_name, o.box_args),
                                   &s.container, o.messages, notes_);
  s.chain = std::make_unique<host::DspChain>(o.sample_rate, &s.container);
  // The left inlet is connected in both modes, the right one only for real/imaginary input. The
  // object's input mode follows from these connections, so they must be settled before the chain
  // starts.
  s.index = s.chain->add(s.object, {true, s.reim});
  // Set after the object is made, so messages sent during its creation are not collected. Each
  // message view is stored as a Message of its own in sent, where messages() finds it.
  s.host.set_sink(s.object,
                  [&s](t_object*, const host::MessageView& m) { s.sent.emplace_back(m); });
  s.chain->start();
}

// The order matters: the chain stops first, then the sink goes, so that nothing sent during
// teardown lands in sent. The chain, which holds the object, is released before the host destroys
// that object.
FrameRunner::~FrameRunner() {
  if (!state_) return;
  state_->chain->stop();
  state_->host.set_sink(state_->object, nullptr);
  state_->chain.reset();
  state_->host.destroy(state_->object);
}

// Both size checks come before anything is changed, so a frame that is refused leaves the results
// of the one before in place.
void FrameRunner::run(std::span<const double> values, const std::string& where) {
  State& s = *state_;
  if (s.reim && values.size() % 2 != 0)
    throw Failure(
        kBadData,
        where + std::to_string(values.size()) +
            " values; with --input reim a line holds n real parts, then n imaginary parts");
  // Eight values are 4 bins with reim and 8 bins with amp. A frame may have fewer bins than the
  // FFT size, even none, but not more.
  const std::size_t bins = s.reim ? values.size() / 2 : values.size();
  if (bins > static_cast<std::size_t>(s.fft_size))
    throw Failure(kBadData, where + std::to_string(bins) + " bins, more than the FFT size " +
                                std::to_string(s.fft_size));
  std::copy_n(values.begin(), bins, s.chain->input(s.index, 0).begin());
  // For an object with a single signal inlet there is no second buffer to fill, so the imaginary
  // parts are not copied.
  if (s.reim && s.chain->signal_inlets(s.index) > 1)
    std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(bins), bins,
                s.chain->input(s.index, 1).begin());
  // Cleared before both the tick and the clocks, so messages() holds what either of them sent for
  // this frame and nothing older.
  s.sent.clear();
  s.bins = bins;
  s.chain->tick(static_cast<std::int32_t>(bins));
  s.host.run_clocks();
}

int FrameRunner::signal_outlets() const { return state_->chain->signal_outlets(state_->index); }

// The span is a view and not a copy: read it before the next run().
std::span<const double> FrameRunner::output(int outlet) const {
  return state_->chain->output(state_->index, outlet).first(state_->bins);
}

const std::vector<host::Message>& FrameRunner::messages() const { return state_->sent; }

std::vector<host::ConsoleLine> FrameRunner::take_console() { return state_->host.take_console(); }

int run_frames(const FramesOptions& o) {
  FrameRunner runner(o);
  for (const auto& note : runner.notes()) say("note: " + note);
  const auto echo_console = [&runner] {
    for (const auto& l : runner.take_console())
      std::fprintf(stderr, "%s\n", escape_controls(host::console_text(l)).c_str());
  };
  // Shows what the object posted while it was made, before any frame is read. Console lines go to
  // standard error, which keeps them out of the table.
  echo_console();

  auto out = output::Output::to_stdout();
  std::string text, line;
  std::vector<double> values;
  std::int64_t frame = 0, line_number = 0;
  StdinLines input;
  while (input.next(text)) {
    ++line_number;
    values.clear();
    const std::string where = "line " + std::to_string(line_number) + ": ";
    for (std::string_view token : split_tokens(text, true)) {
      const auto v = number_of_token(token, where);
      if (!v) throw Failure(kBadData, where + "\"" + cut(token) + "\" is not a number");
      values.push_back(*v);
    }
    // A line that gives no tokens is not skipped here: it runs as a frame of 0 bins and takes a
    // frame number.
    runner.run(values, where);
    echo_console();
    const std::string prefix = std::to_string(frame) + " ";
    for (int k = 0; k < runner.signal_outlets(); ++k) {
      line = prefix + std::to_string(k) + " signal";
      for (double v : runner.output(k)) {
        line += ' ';
        output::append_number(line, v);
      }
      line += '\n';
      out->write(line);
    }
    for (const auto& m : runner.messages()) {
      line = prefix + std::to_string(m.outlet) + " " + m.selector;
      append_atoms(line, m.atoms);
      line += '\n';
      out->write(line);
    }
    ++frame;
  }
  // Reached only when every line was read and run; a Failure from a bad line leaves the function
  // without this commit.
  out->commit();
  return kOk;
}

}  // namespace kiv::tool::cli
