#include "engine/net/fetch_target.h"

#include <algorithm>
#include <memory>
#include <system_error>

#include "engine/net/url_parts.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

FetchTarget Refuse(std::string reason) {
    FetchTarget target;
    target.Error = "Link refused: " + std::move(reason);
    return target;
}

// The scheme in lower case, or empty when the link does not start with one.
std::string SchemeOf(std::string_view link) {
    const auto colon = link.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (char c : link.substr(0, colon)) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        // Digits and signs count only after a first letter: "1a:x" gives an empty scheme, "a1:x"
        // gives "a1".
        if (!letter && !(other && !scheme.empty())) return {};
        scheme += static_cast<char>(letter && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return scheme;
}

bool HasControlOrSpace(std::string_view link) {
    return std::ranges::any_of(link, [](char c) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
}

FetchTarget ResolveHttp(std::string_view link) {
    const std::optional<HttpUrl> url = ParseHttpUrl(std::string(link));
    if (!url) return Refuse("malformed URL");
    if (url->Host.empty()) return Refuse("no host");
    FetchTarget target;
    target.Url = url->Url;
    target.Kind = FetchTarget::Scheme::Http;
    return target;
}

// The file a file link names: file:///absolute/path (host empty or "localhost") or
// file:relative/path, taken from the bundled root. Percent escapes are decoded in both.
bool FilePathOf(std::string_view link, const fs::path& bundledRoot, fs::path& path) {
    std::string_view rest = link.substr(link.find(':') + 1);
    if (!rest.starts_with("/")) {
        const std::optional<std::string> decoded = PercentDecoded(std::string(rest));
        if (!decoded) return false;
        path = bundledRoot / fs::path(*decoded);
        return true;
    }
    const std::optional<fs::path> absolute = FileUrlPath(std::string(link));
    if (!absolute) return false;
    path = *absolute;
    return path.is_absolute();
}

// Compares whole path elements, so "/data/assets2" is not below "/data/assets", and neither is the
// root itself. The root must be canonical and without a trailing slash, whose empty last element
// would match no file name.
bool IsBelow(const fs::path& path, const fs::path& root) {
    auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return rootEnd == root.end() && pathAt != path.end();
}

FetchTarget ResolveFile(std::string_view link, const fs::path& bundledRoot) {
    if (bundledRoot.empty()) return Refuse("file links are not served");
    fs::path path;
    if (!FilePathOf(link, bundledRoot, path)) return Refuse("malformed file link");
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(path, error);
    if (error || !canonical.has_filename() || !IsBelow(canonical, bundledRoot))
        return Refuse("file links are served only from the game's assets");
    // libcurl opens a file link as it is; a named pipe there would hold the transfer for ever.
    if (const fs::file_status status = fs::status(canonical, error);
        !error && status.type() != fs::file_type::regular)
        return Refuse("a file link names a plain file, not a folder, pipe or device");

    const std::optional<std::string> url = FileUrlOf(canonical);
    if (!url) return Refuse("malformed file link");
    FetchTarget target;
    target.Url = *url;
    target.Kind = FetchTarget::Scheme::File;
    return target;
}

// Spaces and control characters around a link are dropped, as URL parsers do: feed documents often
// put their links on lines of their own.
std::string_view Trim(std::string_view link) {
    // The same set as in HasControlOrSpace, so after trimming only characters inside the link can
    // still get it refused.
    const auto outside = [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; };
    while (!link.empty() && outside(link.front()))
        link.remove_prefix(1);
    while (!link.empty() && outside(link.back()))
        link.remove_suffix(1);
    return link;
}

}  // namespace

FetchTarget FetchTarget::Resolve(std::string_view untrimmed, const fs::path& bundledRoot) {
    const std::string_view link = Trim(untrimmed);
    if (link.empty()) return Refuse("empty link");
    if (HasControlOrSpace(link)) return Refuse("spaces or control characters in the link");
    const std::string scheme = SchemeOf(link);
    if (scheme == "http" || scheme == "https") return ResolveHttp(link);
    if (scheme == "file") return ResolveFile(link, bundledRoot);
    return Refuse("only http, https and the game's own file links are fetched");
}

}  // namespace engine
