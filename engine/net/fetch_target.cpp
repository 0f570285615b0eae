#include "engine/net/fetch_target.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

struct UrlDeleter {
    void operator()(CURLU* url) const noexcept { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

struct CurlFree {
    void operator()(char* text) const noexcept { curl_free(text); }
};
using CurlText = std::unique_ptr<char, CurlFree>;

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
        if (!letter && !(other && !scheme.empty())) return {};
        scheme += static_cast<char>(letter && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return scheme;
}

CurlText Part(CURLU* url, CURLUPart part, unsigned flags) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK) return nullptr;
    return CurlText(text);
}

bool HasControlOrSpace(std::string_view link) {
    return std::ranges::any_of(link, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
}

FetchTarget ResolveHttp(std::string_view link) {
    UrlHandle url(curl_url());
    if (!url) return Refuse("out of memory");
    const std::string text(link);
    if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return Refuse("malformed URL");
    const CurlText host = Part(url.get(), CURLUPART_HOST, 0);
    if (!host || !*host) return Refuse("no host");
    const CurlText full = Part(url.get(), CURLUPART_URL, 0);
    if (!full) return Refuse("malformed URL");
    FetchTarget target;
    target.Url = full.get();
    target.Kind = FetchTarget::Scheme::Http;
    return target;
}

// The file a file link names: file:///absolute/path (host empty or "localhost") or
// file:relative/path, taken from the bundled root. Percent escapes are decoded in both.
bool FilePathOf(std::string_view link, const fs::path& bundledRoot, fs::path& path) {
    std::string_view rest = link.substr(link.find(':') + 1);
    if (!rest.starts_with("/")) {
        int length = 0;
        const std::string encoded(rest);
        CurlText decoded(
            curl_easy_unescape(nullptr, encoded.c_str(), static_cast<int>(encoded.size()), &length));
        if (!decoded || std::string_view(decoded.get(), static_cast<std::size_t>(length)).find('\0') !=
                            std::string_view::npos)
            return false;
        path = bundledRoot / fs::path(std::string(decoded.get(), static_cast<std::size_t>(length)));
        return true;
    }
    UrlHandle url(curl_url());
    const std::string text(link);
    if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return false;
    if (const CurlText host = Part(url.get(), CURLUPART_HOST, 0);
        host && *host && std::string_view(host.get()) != "localhost")
        return false;
    const CurlText decoded = Part(url.get(), CURLUPART_PATH, CURLU_URLDECODE);
    if (!decoded) return false;
    path = decoded.get();
    return path.is_absolute();
}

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

    UrlHandle url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_SCHEME, "file", 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_PATH, canonical.c_str(), CURLU_URLENCODE) != CURLUE_OK)
        return Refuse("malformed file link");
    const CurlText full = Part(url.get(), CURLUPART_URL, 0);
    if (!full) return Refuse("malformed file link");
    FetchTarget target;
    target.Url = full.get();
    target.Kind = FetchTarget::Scheme::File;
    return target;
}

// Spaces and control characters around a link are dropped, as URL parsers do: feed documents often
// put their links on lines of their own.
std::string_view Trim(std::string_view link) {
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
