// Plug-in files as the platform loads them: dlopen on Linux, LoadLibraryExW
// on Windows. A file counts as a plug-in only if main is its own export.
#include "loader.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace kiv::host::detail {

#if defined(_WIN32)

namespace {

std::string last_error_text() {
  const DWORD code = GetLastError();
  char text[512] = {};
  const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0, text, sizeof text, nullptr);
  std::string s(text, n);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return "error " + std::to_string(code) + (s.empty() ? "" : " (" + s + ")");
}

}  // namespace

// The absolute path and no altered search path: the plug-in's imports from
// MaxAPI.dll and MaxAudio.dll resolve to the host's libraries beside the
// program, as the host's own loader does.
void* open_module(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(file, ec);
  HMODULE module = LoadLibraryExW((ec ? file : absolute).wstring().c_str(), nullptr, 0);
  if (!module) error = last_error_text();
  return reinterpret_cast<void*>(module);
}

// GetProcAddress looks in the module's own export table only.
void* module_main(void* handle, const std::filesystem::path&) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), "main"));
}

void close_module(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }

#else

void* open_module(const std::filesystem::path& file, std::string& error) {
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = why ? why : "unknown error";
    // The reason without the file name the caller already shows.
    const std::string prefix = file.string() + ": ";
    if (error.rfind(prefix, 0) == 0) error.erase(0, prefix.size());
  }
  return handle;
}

// dlsym also searches the file's dependencies: main must be the file's own.
void* module_main(void* handle, const std::filesystem::path& file) {
  void* sym = dlsym(handle, "main");
  Dl_info where{};
  if (!sym || !dladdr(sym, &where) || !where.dli_fname) return nullptr;
  std::error_code ec;
  return std::filesystem::equivalent(where.dli_fname, file, ec) && !ec ? sym : nullptr;
}

void close_module(void* handle) { dlclose(handle); }

#endif

}  // namespace kiv::host::detail
