#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// An app's folder in one of the user's base directories (the XDG base directory rules): the
// variable's value followed by the app's name when it holds an absolute path (a relative one is
// invalid and ignored), else the fallback under the home directory followed by the app's name;
// empty when there is no home directory either (HOME unset or relative, and no account's home), so
// that nothing is ever written under the working directory instead.
// Throws std::invalid_argument for an app name that is not a plain folder name.
[[nodiscard]] std::filesystem::path UserDirectory(const char* variable,
                                                  const std::filesystem::path& underHome,
                                                  std::string_view appName);

}  // namespace engine
