// Every built plug-in exports one dynamic symbol: main.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "host_fixture.h"

namespace kiv::test {
namespace {

std::vector<std::string> defined_dynamic_symbols(const std::filesystem::path& file) {
  const std::string command = "nm -D --defined-only --format=just-symbols '" + file.string() + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::vector<std::string> symbols;
  if (!pipe) return symbols;
  char line[512];
  while (std::fgets(line, sizeof line, pipe.get())) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    if (!s.empty()) symbols.push_back(s);
  }
  return symbols;
}

TEST(Exports, EveryPluginExportsOnlyMain) {
  int files = 0;
  for (const char* folder : {"externals", "extensions"}) {
    for (const auto& e : std::filesystem::directory_iterator(package_dir() / folder)) {
      if (e.path().extension() != host::kPluginSuffix) continue;
      SCOPED_TRACE(e.path().string());
      EXPECT_EQ(defined_dynamic_symbols(e.path()), std::vector<std::string>{"main"});
      ++files;
    }
  }
  EXPECT_GE(files, 2);
}

}  // namespace
}  // namespace kiv::test
