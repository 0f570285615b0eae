#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Where a link given to the HTTP client may be fetched from. Links come from scene data and from
// downloaded documents, so they are checked before libcurl sees them: http and https go anywhere,
// file links only to files below the bundled root (the game's own assets), and nothing else.
struct FetchTarget {
    enum class Scheme { Http, File };

    std::string Url;  // the link as libcurl is given it (file links: absolute and canonical)
    Scheme Kind = Scheme::Http;
    std::string Error;  // why the link is refused; empty when it may be fetched

    [[nodiscard]] bool Refused() const noexcept { return !Error.empty(); }

    // `bundledRoot` must be canonical (or empty: no file links at all). Accepts
    // http://..., https://..., file:///absolute/path and file:path/relative/to/the/root, after
    // dropping spaces and control characters around the link; none may remain inside it.
    [[nodiscard]] static FetchTarget Resolve(std::string_view untrimmed,
                                             const std::filesystem::path& bundledRoot);
};

}  // namespace engine
