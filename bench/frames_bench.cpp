// Cost of one spectral frame of n bins through the host for each signal
// object of the collection that is built (real and imaginary parts
// connected), next to the floor: one dependent sum of n doubles in bin
// order, the least a pass over the bins can cost. scripts/bench.sh prints
// each object's time as a multiple of the floor at the same n.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host.h"

namespace {

// Values of a frame: a fixed pseudo-random sequence in −1 … 1.
std::vector<double> frame_values(std::size_t n, std::uint64_t seed) {
  std::vector<double> v(n);
  for (double& x : v) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    x = static_cast<double>(seed >> 11) * 0x1.0p-52 - 1.0;
  }
  return v;
}

void floor_sum(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::vector<double> v = frame_values(n, 1);
  for (auto _ : state) {
    double sum = 0.0;
    for (std::size_t k = 0; k < n; ++k) sum += v[k];
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
}

void frame(benchmark::State& state, const std::string& box) {
  kiv::host::Host host(KIV_PACKAGE_DIR, false);
  host.set_strict_blocks(false);
  const auto n = static_cast<std::int32_t>(state.range(0));
  kiv::host::Container container(2 * n, n / 2);
  t_object* x = host.create(box, &container);
  if (!x) {
    state.SkipWithError("object not built");
    return;
  }
  kiv::host::DspChain chain(44100.0, &container);
  chain.add(x, {true, true});
  chain.start();
  for (int inlet = 0; inlet < chain.signal_inlets(0); ++inlet) {
    const auto values = frame_values(static_cast<std::size_t>(n), 2 + inlet);
    std::copy(values.begin(), values.end(), chain.input(0, inlet).begin());
  }
  for (auto _ : state) {
    chain.tick(n);
    host.run_clocks();
  }
  state.SetItemsProcessed(state.iterations() * n);
  chain.stop();
  host.destroy(x);
}

void register_all() {
  benchmark::RegisterBenchmark("floor", floor_sum)->Arg(64)->Arg(512)->Arg(4096);
  const std::filesystem::path externals = std::filesystem::path(KIV_PACKAGE_DIR) / "externals";
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(externals)) {
    const std::string name = e.path().stem().string();
    if (!name.empty() && name.back() == '~') names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  for (const auto& name : names)
    benchmark::RegisterBenchmark(name.c_str(), frame, name)->Arg(64)->Arg(512)->Arg(4096);
  // The random frames give kiv.freqpeak~ a peak every few bins, so that it
  // has its 32 peaks early and stops; in a spectrum most bins lie below the
  // threshold and every bin is scanned, as here.
  if (std::find(names.begin(), names.end(), "kiv.freqpeak~") != names.end())
    benchmark::RegisterBenchmark("kiv.freqpeak~ (all bins below the threshold)", frame,
                                 "kiv.freqpeak~ @threshold 1e9")
        ->Arg(64)
        ->Arg(512)
        ->Arg(4096);
}

const int registered = (register_all(), 0);

}  // namespace
