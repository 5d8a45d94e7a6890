// Opening and closing plug-in files, and finding their entry point.
#pragma once

#include <filesystem>
#include <string>

namespace kiv::host::detail {

// The module's handle, or null with the loader's reason in error.
void* open_module(const std::filesystem::path& file, std::string& error);
// The module's own exported main, or null.
void* module_main(void* handle, const std::filesystem::path& file);
void close_module(void* handle);

}  // namespace kiv::host::detail
