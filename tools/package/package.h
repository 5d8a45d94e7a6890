// Where the collection's plug-in files are: the package folder next to the
// program (../package/kiv.descriptors), the environment variable
// KIV_PACKAGE, or --package.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host.h"

namespace kiv::tool::package {

// The package given on the command line (empty if none), else KIV_PACKAGE,
// else the folder next to the program. Fails (input missing) when the
// folder holds no installed collection.
std::filesystem::path find_package(const std::string& option);

// True when the plug-in file of the class is in the package.
bool plugin_built(const std::filesystem::path& package, std::string_view class_name);
std::filesystem::path plugin_path(const std::filesystem::path& package,
                                  std::string_view class_name);

// Why the plug-in of the class cannot be used ("not built", or the
// loader's reason for a file that does not load); none when it loads.
std::optional<std::string> plugin_problem(host::Host& host, std::string_view class_name);

// What the host's console says about extensions that did not load (one
// line each), taken off the console. Call it right after making the host.
std::vector<std::string> extension_problems(host::Host& host);

// Fails (usage) when the plug-in file of the class is not in the package.
void require_plugin(const std::filesystem::path& package, std::string_view class_name);

}  // namespace kiv::tool::package
