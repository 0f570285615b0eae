#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Where the game's files (scenes/, assets/) are found: the first that holds scenes/build.json of
// $HAULAGE_ROOT, the installed data folder (the configured one, taken relative to the binary's
// folder: share/haulage beside bin/, or share/games/haulage beside games/), and, for a binary of the
// build tree itself, the source tree named in the marker file beside it.
struct Resources {
    // The marker's name; the build writes it beside its binaries, an install copies none.
    static constexpr const char* kSourceTreeMarker = "haulage-source-tree";

    // Throws std::runtime_error naming every place looked in when none holds the game's files.
    [[nodiscard]] static std::filesystem::path Root();
    // The places Root() looks in, in order.
    [[nodiscard]] static std::vector<std::filesystem::path> Candidates();
    // A path as written in the game's files: relative ones are taken from the root, never from the
    // working directory, so a stray file there cannot stand in for the game's own.
    [[nodiscard]] static std::filesystem::path Resolve(const std::string& path);
};

}  // namespace engine
