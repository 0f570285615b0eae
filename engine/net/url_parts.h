#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The URL parser the fetch checks stand on: libcurl's on the desktop, the browser's own in a web
// page (url_parts_web.cpp), so that a link is read by the same parser that will fetch it.
struct HttpUrl {
    std::string Url;   // the link in the parser's normal form
    std::string Host;  // empty when it names none
};

// Null when the link cannot be parsed.
[[nodiscard]] std::optional<HttpUrl> ParseHttpUrl(const std::string& link);
// The text with its percent escapes decoded; null when one is broken or decodes to a NUL byte.
[[nodiscard]] std::optional<std::string> PercentDecoded(const std::string& text);
// The path of a file:///path link, decoded; null when the link is malformed or names a host other
// than localhost.
[[nodiscard]] std::optional<std::filesystem::path> FileUrlPath(const std::string& link);
// The file link of an absolute path, as the HTTP client is given it.
[[nodiscard]] std::optional<std::string> FileUrlOf(const std::filesystem::path& path);

}  // namespace engine
