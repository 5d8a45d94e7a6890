// kiv frames: one signal object inside a container, fed spectral frames
// read from standard input, one frame per line.
#include <cmath>
#include <iostream>
#include <string>

#include "commands.h"
#include "failure.h"
#include "numbers.h"
#include "objects.h"
#include "output.h"
#include "package.h"

namespace kiv::tool {

namespace {

void append_atoms(std::string& line, const std::vector<t_atom>& atoms) {
  for (const t_atom& a : atoms) {
    line += ' ';
    line += host::atom_text(a);
  }
}

// Console lines of the host go to stderr as they come.
void echo_console(host::Host& host) {
  const auto lines = host.console();
  if (lines.empty()) return;
  host.clear_console();
  for (const auto& l : lines) std::fprintf(stderr, "%s\n", host::console_text(l).c_str());
}

}  // namespace

int run_frames(const FramesOptions& o) {
  const ClassEntry& entry = class_of_box(o.class_name);
  if (entry.kind != ClassKind::kSignal)
    throw Failure(kUsage,
                  std::string(entry.name) + " is a message object: send it lists with kiv send");
  const std::int32_t n = o.fft_size;
  // n & (n - 1) clears the lowest set bit, which leaves 0 for a power of two: 1024 & 1023 is 0,
  // 1000 & 999 is 992. The range test comes first and also keeps out 0, which would pass the bit
  // test.
  if (n < 2 || n > 65536 || (n & (n - 1)) != 0)
    throw Failure(kUsage, "--fft " + std::to_string(n) +
                              ": the FFT size must be a power of two from 2 to 65536");
  // Without --hop the hop is the FFT size, so frames do not overlap.
  const std::int32_t hop = o.hop_size.value_or(n);
  if (hop < 1 || hop > n)
    throw Failure(kUsage, "--hop " + std::to_string(hop) +
                              ": the hop size must be a whole number from 1 to the FFT size " +
                              std::to_string(n));
  // Written as !(x > 0) so that NaN, which fails every comparison, is refused too; isfinite then
  // refuses infinity.
  if (!(o.sample_rate > 0.0) || !std::isfinite(o.sample_rate))
    throw Failure(kUsage, "--sr: the sample rate must be a positive number");
  if (o.input != "amp" && o.input != "reim")
    throw Failure(kUsage, "--input " + o.input + ": use amp or reim");
  const bool reim = o.input == "reim";
  const auto package = find_package(o.package);
  require_plugin(package, entry.name);

  host::Host host(package);
  host.set_echo(false);
  // The object and the chain are both given the container's address, so it is declared before the
  // chain and outlives it.
  host::Container container(n, hop);
  std::vector<std::string> notes;
  t_object* object =
      make_object(host, box_text(o.class_name, o.box_args), &container, o.messages, notes);
  for (const auto& note : notes) std::fprintf(stderr, "kiv: note: %s\n", note.c_str());
  host::DspChain chain(o.sample_rate, &container);
  const int index = chain.add(object, {true, reim});
  std::vector<host::Message> sent;
  // Messages sent during creation come before the sink and are not collected. Those sent during
  // chain.start() are, but the clear before the first tick drops them, so neither appear in the
  // output.
  host.set_sink(object, [&sent](t_object*, const host::Message& m) { sent.push_back(m); });
  chain.start();
  echo_console(host);

  auto out = Output::to_stdout();
  std::string text, line;
  std::vector<double> values;
  std::int64_t frame = 0, line_number = 0;
  while (std::getline(std::cin, text)) {
    ++line_number;
    values.clear();
    for (std::string_view token : split_tokens(text, true)) {
      const auto v = parse_number(token);
      if (!v)
        throw Failure(kBadData, "line " + std::to_string(line_number) + ": \"" +
                                    std::string(token) + "\" is not a number");
      values.push_back(*v);
    }
    // The halves must be equal: "3 0 4 0" gives 2 bins with real parts 3 0 and imaginary parts 4
    // 0. An odd count has no such split.
    if (reim && values.size() % 2 != 0)
      throw Failure(
          kBadData,
          "line " + std::to_string(line_number) + ": " + std::to_string(values.size()) +
              " values; with --input reim a line holds n real parts, then n imaginary parts");
    const std::size_t bins = reim ? values.size() / 2 : values.size();
    if (bins > static_cast<std::size_t>(n))
      throw Failure(kBadData, "line " + std::to_string(line_number) + ": " + std::to_string(bins) +
                                  " bins, more than the FFT size " + std::to_string(n));
    std::copy_n(values.begin(), bins, chain.input(index, 0).begin());
    // An object with one signal inlet gets the real parts only.
    if (reim && chain.signal_inlets(index) > 1)
      std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(bins), bins,
                  chain.input(index, 1).begin());
    sent.clear();
    // Clocks run after the tick and before sent is read, so a message the object puts off to a
    // clock is still printed with this frame.
    chain.tick(static_cast<std::int32_t>(bins));
    host.run_clocks();
    echo_console(host);
    const std::string prefix = std::to_string(frame) + " ";
    // Signal lines of a frame come first, by outlet, then its messages in the order they were
    // sent.
    for (int k = 0; k < chain.signal_outlets(index); ++k) {
      line = prefix + std::to_string(k) + " signal";
      const auto v = chain.output(index, k);
      for (std::size_t i = 0; i < bins; ++i) {
        line += ' ';
        append_number(line, v[i]);
      }
      line += '\n';
      out->write(line);
    }
    for (const auto& m : sent) {
      line = prefix + std::to_string(m.outlet) + " " + m.selector;
      append_atoms(line, m.atoms);
      line += '\n';
      out->write(line);
    }
    ++frame;
  }
  // getline ends the loop on a read error as well as at the end of the input; bad() tells the two
  // apart, and the output is committed only in the second case.
  if (std::cin.bad()) throw Failure(kIoError, "reading standard input failed");
  out->commit();
  return kOk;
}

}  // namespace kiv::tool
