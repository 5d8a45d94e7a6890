// Cost of one spectral frame through the host for each signal object of the
// collection that is built, at common FFT sizes, with real and imaginary
// parts connected.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "host.h"

namespace {

void frame(benchmark::State& state, const std::string& box) {
  kiv::host::Host host(KIV_PACKAGE_DIR);
  host.set_echo(false);
  const auto fft_size = static_cast<std::int32_t>(state.range(0));
  kiv::host::Container container(fft_size, fft_size / 4);
  t_object* x = host.create(box, &container);
  if (!x) {
    state.SkipWithError("object not built");
    return;
  }
  kiv::host::DspChain chain(44100.0, &container);
  chain.add(x, {true, true});
  chain.start();
  std::mt19937 rng(1);
  std::normal_distribution<double> noise;
  const std::int32_t n = fft_size / 2;
  for (int inlet = 0; inlet < chain.signal_inlets(0); ++inlet)
    for (auto& v : chain.input(0, inlet).first(static_cast<std::size_t>(n))) v = noise(rng);
  for (auto _ : state) {
    chain.tick(n);
    host.run_clocks();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void register_all() {
  const std::filesystem::path externals = std::filesystem::path(KIV_PACKAGE_DIR) / "externals";
  for (const auto& e : std::filesystem::directory_iterator(externals)) {
    const std::string name = e.path().stem().string();
    if (name.empty() || name.back() != '~') continue;
    benchmark::RegisterBenchmark(name.c_str(), frame, name)->Arg(1024)->Arg(4096);
  }
}

const int registered = (register_all(), 0);

}  // namespace
