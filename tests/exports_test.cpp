// Every built plug-in exports one dynamic symbol: main.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "host_fixture.h"

namespace kiv::test {
namespace {

#if defined(_WIN32)

// The names in a PE file's export table, read from the file itself; a
// function exported by ordinal only shows as "#ordinal".
std::vector<std::string> defined_dynamic_symbols(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
  // Little-endian reads that give 0 past the end of the file, so a truncated file fails the checks
  // below or yields empty fields.
  const auto u16 = [&b](std::size_t at) -> std::uint32_t {
    return at + 2 <= b.size() ? b[at] | b[at + 1] << 8 : 0;
  };
  const auto u32 = [&b, &u16](std::size_t at) -> std::uint32_t {
    return at + 4 <= b.size() ? u16(at) | u16(at + 2) << 16 : 0;
  };
  std::vector<std::string> names;
  // The DOS header keeps the offset of the PE signature at 0x3c; the optional header follows the
  // 4-byte signature and the 20-byte COFF header, hence pe + 24.
  const std::size_t pe = u32(0x3c);
  if (u32(pe) != 0x4550) return {"(not a PE file)"};
  const std::size_t sections = u16(pe + 6), optional = pe + 24;
  if (u16(optional) != 0x20b) return {"(not PE32+)"};
  const std::uint32_t export_rva = u32(optional + 112);
  if (export_rva == 0) return names;
  // File offset of a relative virtual address, through the section table.
  const std::size_t table = optional + u16(pe + 20);
  // For example, with a section at address 0x1000 whose data starts at file offset 0x400, address
  // 0x1010 maps to 0x410. An address in no section maps to the end of the file, where reads give
  // 0.
  const auto offset = [&](std::uint32_t rva) -> std::size_t {
    for (std::size_t i = 0; i < sections; ++i) {
      const std::size_t h = table + 40 * i;
      const std::uint32_t va = u32(h + 12), size = std::max(u32(h + 8), u32(h + 16));
      if (rva >= va && rva < va + size) return u32(h + 20) + (rva - va);
    }
    return b.size();
  };
  const std::size_t dir = offset(export_rva);
  const std::uint32_t ordinal_base = u32(dir + 16), functions = u32(dir + 20),
                      named = u32(dir + 24);
  const std::size_t name_table = offset(u32(dir + 32)), ordinal_table = offset(u32(dir + 36));
  std::vector<bool> has_name(functions);
  for (std::uint32_t i = 0; i < named; ++i) {
    std::size_t at = offset(u32(name_table + 4 * i));
    std::string name;
    while (at < b.size() && b[at]) name += static_cast<char>(b[at++]);
    names.push_back(name);
    // The ordinal table holds indices into the function table, without the ordinal base added.
    const std::uint32_t index = u16(ordinal_table + 2 * i);
    if (index < functions) has_name[index] = true;
  }
  // A slot with address 0 is a gap in the numbering and not an export. With base 1, an unnamed
  // function at index 2 is listed as "#3".
  for (std::uint32_t i = 0; i < functions; ++i)
    if (!has_name[i] && u32(offset(u32(dir + 28)) + 4 * i) != 0)
      names.push_back("#" + std::to_string(ordinal_base + i));
  return names;
}

#else

std::vector<std::string> defined_dynamic_symbols(const std::filesystem::path& file) {
  const std::string command = "nm -D --defined-only --format=just-symbols '" + file.string() + "'";
  // The deleter closes the pipe on every return path. If popen fails the list stays empty, which
  // the test below reports as a mismatch.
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

#endif

TEST(Exports, EveryPluginExportsOnlyMain) {
  int files = 0;
  for (const char* folder : {"externals", "extensions"}) {
    for (const auto& e : std::filesystem::directory_iterator(package_dir() / folder)) {
      if (e.path().extension() != host::kPluginSuffix) continue;
      SCOPED_TRACE(e.path().string());
      // Comparing whole lists makes a missing main fail just as an extra symbol does.
      EXPECT_EQ(defined_dynamic_symbols(e.path()), std::vector<std::string>{"main"});
      ++files;
    }
  }
  // Keeps the test from passing when the folders hold no plug-ins; the count covers both folders
  // together.
  EXPECT_GE(files, 2);
}

}  // namespace
}  // namespace kiv::test
