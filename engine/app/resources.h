#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Where the game's files (scenes/, assets/) are found: $HAULAGE_ROOT, else the source tree the
// binary was built from.
struct Resources {
    [[nodiscard]] static std::filesystem::path Root();
    // A path as written in the game's files: relative ones are taken from the root.
    [[nodiscard]] static std::filesystem::path Resolve(const std::string& path);
};

}  // namespace engine
