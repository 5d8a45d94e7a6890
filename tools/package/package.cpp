/*
 * Finds the folder that holds the plug-in files and tells whether the file of a class is there and
 * loads. find_package settles the folder once; the other functions take it, or a host made on it,
 * and get the path of a class's file from plugin_path, so its folder and suffix are written in one
 * place. The functions that report load errors read the host's console and take its lines off, so
 * they depend on what was posted before the call.
 */
#include "tools/package/package.h"

#include <cstdlib>
#include <system_error>

#include "host.h"
#include "tools/failure.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace kiv::tool::package {

namespace {

std::filesystem::path program_dir() {
#if defined(_WIN32)
  wchar_t buffer[32768];
  const DWORD n = GetModuleFileNameW(nullptr, buffer, sizeof buffer / sizeof buffer[0]);
  // A result as long as the buffer means that the path was cut, so it is treated like a failure
  // and the current folder stands in.
  if (n == 0 || n >= sizeof buffer / sizeof buffer[0]) return std::filesystem::current_path();
  return std::filesystem::path(std::wstring(buffer, n)).parent_path();
#else
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : exe.parent_path();
#endif
}

}  // namespace

std::filesystem::path plugin_path(const std::filesystem::path& package,
                                  std::string_view class_name) {
  return package / "externals" / (std::string(class_name) + host::kPluginSuffix);
}

bool plugin_built(const std::filesystem::path& package, std::string_view class_name) {
  std::error_code ec;
  // The error_code form makes a folder that cannot be read count as not built; the form without it
  // would throw.
  return std::filesystem::is_regular_file(plugin_path(package, class_name), ec);
}

std::optional<std::string> plugin_problem(host::Host& host, std::string_view class_name) {
  if (!plugin_built(host.package(), class_name)) return "not built";
  // Lines left from earlier loads would otherwise be given as reasons for this one.
  host.clear_console();
  if (host.load(class_name)) return std::nullopt;
  std::string why;
  for (const auto& line : host.take_console())
    if (line.kind == host::ConsoleLine::Kind::kError) why += (why.empty() ? "" : "; ") + line.text;
  // Two error lines become "first; second"; a load that fails without a word still gets a reason.
  return why.empty() ? "cannot be loaded" : why;
}

std::vector<std::string> extension_problems(host::Host& host) {
  std::vector<std::string> problems;
  for (const auto& line : host.take_console())
    if (line.kind == host::ConsoleLine::Kind::kError) problems.push_back(line.text);
  return problems;
}

void require_plugin(const std::filesystem::path& package, std::string_view class_name) {
  if (!plugin_built(package, class_name))
    throw Failure(kUsage, std::string(class_name) + " is not built (no plug-in file " +
                              plugin_path(package, class_name).string() + ")");
}

std::filesystem::path find_package(const std::string& option) {
  std::filesystem::path dir;
  if (!option.empty()) {
    dir = option;
  } else if (const char* env = std::getenv("KIV_PACKAGE"); env && *env) {
    dir = env;
  } else {
    dir = program_dir() / ".." / "package" / "kiv.descriptors";
  }
  std::error_code ec;
  const auto splash = dir / "extensions" / (std::string("kiv.splash") + host::kPluginSuffix);
  const bool folders = std::filesystem::is_directory(dir / "externals", ec) &&
                       std::filesystem::is_directory(dir / "extensions", ec);
  // Both folders are there but the splash file for this host is not: look for one with another
  // suffix, so that the message can tell a wrong build from a missing package.
  if (folders && !std::filesystem::is_regular_file(splash, ec)) {
    // A package built for another system (the host's own zip for Windows
    // holds .mxe64 files): its plug-ins are there but not for this host.
    std::string foreign;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "extensions", ec)) {
      const std::string name = entry.path().filename().string();
      // With a host suffix of .mxo, for instance, kiv.splash.mxe64 adds ".mxe64" to the list.
      if (name.rfind("kiv.splash.", 0) == 0 && entry.path().extension() != host::kPluginSuffix)
        foreign += (foreign.empty() ? "" : ", ") + entry.path().extension().string();
    }
    if (!foreign.empty())
      throw Failure(kNoInput, dir.lexically_normal().string() + " holds the plug-ins of " +
                                  foreign + " files, for another system than this kiv's (" +
                                  host::kPluginSuffix +
                                  "): use the kiv built for that system, or give --package DIR "
                                  "or KIV_PACKAGE the package of this build");
  }
  if (!folders || !std::filesystem::is_regular_file(splash, ec))
    throw Failure(kNoInput, "no kiv.descriptors package at " + dir.lexically_normal().string() +
                                " (its externals and extensions folders are missing; "
                                "use --package DIR or KIV_PACKAGE)");
  return dir.lexically_normal();
}

}  // namespace kiv::tool::package
