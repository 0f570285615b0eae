#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Where the game's files (scenes/, assets/) are found: the first that holds scenes/build.json of
// $HAULAGE_ROOT, the installed share/haulage beside the binary's bin/, and, for a binary of the build
// tree itself, the source tree it was built from.
struct Resources {
    // Throws std::runtime_error naming every place looked in when none holds the game's files.
    [[nodiscard]] static std::filesystem::path Root();
    // The places Root() looks in, in order.
    [[nodiscard]] static std::vector<std::filesystem::path> Candidates();
    // A path as written in the game's files: relative ones are taken from the root, never from the
    // working directory, so a stray file there cannot stand in for the game's own.
    [[nodiscard]] static std::filesystem::path Resolve(const std::string& path);
};

}  // namespace engine
