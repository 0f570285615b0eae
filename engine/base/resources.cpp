/*
 * Finds the folder of game files by testing candidate places in order for scenes/build.json.
 * Resolve asks Root for relative paths, and Root asks Candidates. No result is kept, so each call
 * searches again and sees the environment and disk as they are then.
 */
#include "engine/base/resources.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

bool HoldsGameFiles(const fs::path& root) {
    std::error_code ec;
    // With an error_code a path that cannot be read counts as false instead of throwing, so Root
    // goes on to the next place.
    return fs::is_regular_file(root / "scenes" / "build.json", ec);
}

fs::path InstalledRoot() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    // Two levels up from the binary: /opt/x/bin/game gives /opt/x/share/haulage.
    return exe.parent_path().parent_path() / "share" / "haulage";
}

// Only a binary of the build tree itself may fall back on the sources: an installed or copied one
// must find its own files, or say where it looked.
bool InBuildTree() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return true;
    const fs::path build = fs::weakly_canonical(HAULAGE_BUILD_DIR, ec);
    if (ec) return false;
    // Compares whole path components, so /src/build2/app does not count as inside /src/build. The
    // binary is inside when the build path is used up first.
    const auto [end, rest] = std::mismatch(build.begin(), build.end(), exe.begin(), exe.end());
    return end == build.end();
}

}  // namespace

std::vector<fs::path> Resources::Candidates() {
    std::vector<fs::path> places;
    if (const char* root = std::getenv("HAULAGE_ROOT"); root && *root) places.emplace_back(root);
    if (fs::path installed = InstalledRoot(); !installed.empty()) places.push_back(installed);
    if (InBuildTree()) places.emplace_back(HAULAGE_SOURCE_DIR);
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
