#include "engine/base/resources.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "engine/base/regular_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

bool HoldsGameFiles(const fs::path& root) {
    std::error_code ec;
    // With an error_code a path that cannot be read counts as false instead of throwing, so Root
    // goes on to the next place.
    return fs::is_regular_file(root / "scenes" / "build.json", ec);
}

fs::path BinaryFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path();
}

// The data folder as configured at build time, relative to the binary's folder, so that the
// installed tree can be moved to any prefix and still find its files.
fs::path InstalledRoot(const fs::path& binaryFolder) {
    if (binaryFolder.empty()) return {};
    return (binaryFolder / HAULAGE_DATA_FROM_BINARY).lexically_normal();
}

// The build writes the source tree's path into a small file beside each binary it makes, so the
// binaries themselves hold no path of the machine they were built on; an installed or copied binary
// has no such file beside it and never reads a source tree.
fs::path SourceTreeOfBuild(const fs::path& binaryFolder) {
    if (binaryFolder.empty()) return {};
    constexpr std::size_t kLongestPath = 4096;
    const FileRead marker = ReadRegularFile(binaryFolder / Resources::kSourceTreeMarker, kLongestPath,
                                            "the source tree's marker");
    if (!marker.Ok()) return {};
    std::string path = marker.Bytes;
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r'))
        path.pop_back();
    if (path.empty() || !fs::path(path).is_absolute()) return {};
    return path;
}

}  // namespace

std::vector<fs::path> Resources::Candidates() {
    std::vector<fs::path> places;
    if (const char* root = std::getenv("HAULAGE_ROOT"); root && *root) places.emplace_back(root);
    const fs::path binaryFolder = BinaryFolder();
    if (fs::path installed = InstalledRoot(binaryFolder); !installed.empty()) places.push_back(installed);
    if (fs::path sources = SourceTreeOfBuild(binaryFolder); !sources.empty()) places.push_back(sources);
    return places;
}

fs::path Resources::Root() {
    const std::vector<fs::path> places = Candidates();
    for (const fs::path& place : places)
        if (HoldsGameFiles(place)) return place;
    std::string looked;
    for (const fs::path& place : places)
        looked += (looked.empty() ? "" : ", ") + place.string();
    throw std::runtime_error("the game's files (scenes/build.json) are in none of: " + looked +
                             " (set HAULAGE_ROOT to the folder that holds scenes/ and assets/)");
}

fs::path Resources::Resolve(const std::string& path) {
    fs::path p(path);
    if (p.is_absolute()) return p;
    return Root() / p;
}

}  // namespace engine
