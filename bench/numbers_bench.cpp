// Cost of the text of one number of a table, in nanoseconds per cell: the
// program's write_number against std::to_chars's shortest form (the
// integers' shortcut aside), over the cells of a real table. The cells are
// those of the default set's table of the demo sound, or those of the CSV
// table given first (kiv_numbers_bench TABLE.csv [benchmark options]);
// scripts/bench.sh gives it the table of its 180 s sound.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host.h"
#include "tools/analysis/analysis.h"
#include "tools/analysis/demo.h"
#include "tools/output/numbers.h"

namespace {

namespace output = kiv::tool::output;
namespace analysis = kiv::tool::analysis;

std::vector<double> demo_cells() {
  kiv::host::Host host(KIV_PACKAGE_DIR, false);
  analysis::AnalysisSettings settings;
  settings.objects = analysis::default_objects(settings);
  std::vector<std::string> notes;
  analysis::Analysis a(host, settings, analysis::kDemoSampleRate, notes);
  std::vector<double> cells;
  const auto on_row = [&](std::span<const double> values, std::span<const std::uint8_t> present,
                          const analysis::FrameView&) {
    for (std::size_t c = 0; c < values.size(); ++c)
      if (present[c]) cells.push_back(values[c]);
  };
  a.process(analysis::demo_sound(), on_row);
  a.finish(on_row);
  return cells;
}

// The numbers of a CSV table, its header row aside.
std::vector<double> table_cells(const char* path) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "kiv_numbers_bench: cannot read " << path << "\n";
    std::exit(2);
  }
  std::vector<double> cells;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::string_view rest = line;
    for (;;) {
      const std::size_t comma = rest.find(',');
      if (const auto v = output::parse_number(rest.substr(0, comma))) cells.push_back(*v);
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  return cells;
}

std::vector<double>& cells() {
  static std::vector<double> c;
  return c;
}

template <class Write>
void run(benchmark::State& state, Write write) {
  const std::vector<double>& v = cells();
  std::vector<char> text(v.size() * (output::kMaxNumberText + 1) + output::kNumberRoom);
  for (auto _ : state) {
    char* p = text.data();
    for (double x : v) {
      p = write(p, x);
      *p++ = ',';
    }
    benchmark::DoNotOptimize(p);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(v.size()));
  state.counters["time_per_number"] = benchmark::Counter(
      static_cast<double>(v.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void write_number(benchmark::State& state) { run(state, output::write_number); }

void to_chars(benchmark::State& state) {
  run(state, [](char* p, double x) {
    if (std::isnan(x)) return std::copy_n("nan", 3, p);
    return std::to_chars(p, p + output::kMaxNumberText, x).ptr;
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && argv[1][0] != '-') {
    cells() = table_cells(argv[1]);
    argv[1] = argv[0];
    --argc;
    ++argv;
  } else {
    cells() = demo_cells();
  }
  std::fprintf(stderr, "kiv_numbers_bench: %zu cells\n", cells().size());
  benchmark::RegisterBenchmark("write_number", write_number);
  benchmark::RegisterBenchmark("std::to_chars", to_chars);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
