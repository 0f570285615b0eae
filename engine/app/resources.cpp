/*
 * Turns a path from the game's files into one on disk, reading the environment again at each
 * look-up of the root.
 */
#include "engine/app/resources.h"

#include <cstdlib>

namespace engine {

std::filesystem::path Resources::Root() {
    if (const char* root = std::getenv("HAULAGE_ROOT"); root && *root) return root;
    return HAULAGE_SOURCE_DIR;
}

std::filesystem::path Resources::Resolve(const std::string& path) {
    std::filesystem::path p(path);
    // A relative path that exists from the working directory wins over the same path under the
    // root.
    if (p.is_absolute() || std::filesystem::exists(p)) return p;
    return Root() / p;
}

}  // namespace engine
