/*
 * Takes links apart and builds them with libcurl's URL API. A link is first parsed into a handle,
 * and its parts are then fetched as strings that libcurl allocates. Owning pointers release both
 * on every return path, and a failure that libcurl reports reaches the caller as nullopt.
 */
#include "engine/net/url_parts.h"

#include <curl/curl.h>

#include <memory>

namespace engine {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const noexcept { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// Text allocated by libcurl has to go back through curl_free, not delete or free.
struct CurlFree {
    void operator()(char* text) const noexcept { curl_free(text); }
};
using CurlText = std::unique_ptr<char, CurlFree>;

// Null covers both an error and a part the link lacks, so each caller decides whether absence
// matters: a missing host becomes "" in ParseHttpUrl, a missing path fails FileUrlPath.
CurlText Part(CURLU* url, CURLUPart part, unsigned flags) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK) return nullptr;
    return CurlText(text);
}

// With no flags set, libcurl guesses no scheme: "example.com/a" is refused, not read as http.
UrlHandle Parsed(const std::string& link) {
    UrlHandle url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, link.c_str(), 0) != CURLUE_OK) return nullptr;
    return url;
}

}  // namespace

std::optional<HttpUrl> ParseHttpUrl(const std::string& link) {
    const UrlHandle url = Parsed(link);
    if (!url) return std::nullopt;
    const CurlText full = Part(url.get(), CURLUPART_URL, 0);
    if (!full) return std::nullopt;
    const CurlText host = Part(url.get(), CURLUPART_HOST, 0);
    return HttpUrl{full.get(), host ? host.get() : ""};
}

std::optional<std::string> PercentDecoded(const std::string& text) {
    int length = 0;
    CurlText decoded(curl_easy_unescape(nullptr, text.c_str(), static_cast<int>(text.size()), &length));
    if (!decoded) return std::nullopt;
    // Built from the reported length, because "a%00b" decodes to three bytes; stopping at the NUL
    // would give "a" and hide it from the check below.
    std::string result(decoded.get(), static_cast<std::size_t>(length));
    if (result.find('\0') != std::string::npos) return std::nullopt;
    return result;
}

std::optional<std::filesystem::path> FileUrlPath(const std::string& link) {
    const UrlHandle url = Parsed(link);
    if (!url) return std::nullopt;
    if (const CurlText host = Part(url.get(), CURLUPART_HOST, 0);
        host && *host && std::string_view(host.get()) != "localhost")
        return std::nullopt;
    // With this flag libcurl also fails when decoding yields a control byte, so "%00" cannot cut
    // the path short.
    const CurlText decoded = Part(url.get(), CURLUPART_PATH, CURLU_URLDECODE);
    if (!decoded) return std::nullopt;
    return std::filesystem::path(decoded.get());
}

std::optional<std::string> FileUrlOf(const std::filesystem::path& path) {
    UrlHandle url(curl_url());
    // CURLU_URLENCODE keeps the slashes but escapes characters such as a space or '?', which would
    // otherwise start a query.
    if (!url || curl_url_set(url.get(), CURLUPART_SCHEME, "file", 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_PATH, path.c_str(), CURLU_URLENCODE) != CURLUE_OK)
        return std::nullopt;
    const CurlText full = Part(url.get(), CURLUPART_URL, 0);
    if (!full) return std::nullopt;
    return std::string(full.get());
}

}  // namespace engine
