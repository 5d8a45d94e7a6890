// Where the collection's plug-in files are: the package folder next to the
// program (../package/kiv.descriptors), the environment variable
// KIV_PACKAGE, or --package.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kiv::tool {

// The package given on the command line (empty if none), else KIV_PACKAGE,
// else the folder next to the program. Fails (input missing) when the
// folder holds no installed collection.
std::filesystem::path find_package(const std::string& option);

// True when the plug-in file of the class is in the package.
bool plugin_built(const std::filesystem::path& package, std::string_view class_name);
std::filesystem::path plugin_path(const std::filesystem::path& package,
                                  std::string_view class_name);

// Fails (usage) when the plug-in file of the class is not in the package.
void require_plugin(const std::filesystem::path& package, std::string_view class_name);

}  // namespace kiv::tool
