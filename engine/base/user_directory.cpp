#include "engine/base/user_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// HOME, else the account's home folder; a relative one counts as none, as it would name a folder
// under wherever the game happens to be started.
std::filesystem::path HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return std::filesystem::path(home).is_absolute() ? home : "";
    passwd entry{};
    passwd* found = nullptr;
    std::array<char, 4096> buffer{};
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && std::filesystem::path(found->pw_dir).is_absolute()) {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

std::filesystem::path UserDirectory(const char* variable, const std::filesystem::path& underHome,
                                    std::string_view appName) {
    if (appName.empty() || appName == "." || appName == ".." || appName.find('/') != std::string_view::npos)
        throw std::invalid_argument("the app's name \"" + std::string(appName) + "\" is not a folder name");
    const char* base = std::getenv(variable);
    if (base != nullptr && std::filesystem::path(base).is_absolute())
        return std::filesystem::path(base) / appName;
    const std::filesystem::path home = HomeDirectory();
    if (home.empty()) return {};
    return home / underHome / appName;
}

}  // namespace engine
