#include "engine/base/user_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

std::filesystem::path HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return home;
    passwd entry{};
    passwd* found = nullptr;
    std::array<char, 4096> buffer{};
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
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
    return HomeDirectory() / underHome / appName;
}

}  // namespace engine
