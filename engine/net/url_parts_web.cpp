// The browser's URL parser (the WHATWG URL standard), which is the one that fetches the link.

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

#include "engine/net/url_parts.h"

namespace engine {
namespace {

// Each returns text malloc'ed on the module's heap, or null.
// clang-format off
EM_JS(char*, HaulageParseUrl, (const char* link), {
    try {
        // The constructor throws on a link it cannot parse, relative ones included; the catch
        // turns that into null.
        const url = new URL(UTF8ToString(link));
        // Two results travel in one string, split again by ParseHttpUrl. The parser leaves no raw
        // newline in href, so the first one is always the separator.
        const text = url.href + String.fromCharCode(10) + url.hostname;
        const size = lengthBytesUTF8(text) + 1;
        const out = _malloc(size);
        stringToUTF8(text, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});

EM_JS(char*, HaulagePercentDecoded, (const char* text), {
    try {
        // Throws on a broken escape such as "%zz" and on bytes that are not UTF-8, such as "%ff";
        // both end as null.
        const decoded = decodeURIComponent(UTF8ToString(text));
        // The result crosses over as a C string, which a NUL would silently shorten.
        if (decoded.indexOf(String.fromCharCode(0)) >= 0) return 0;
        // Counts UTF-8 bytes plus the terminator: "é" is one unit in JavaScript but needs two
        // bytes here.
        const size = lengthBytesUTF8(decoded) + 1;
        const out = _malloc(size);
        stringToUTF8(decoded, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});

// Assigning pathname, instead of joining strings, makes the parser escape '?' and '#', so they
// stay part of the path.
EM_JS(char*, HaulageFileUrlOf, (const char* path), {
    const url = new URL("file:///");
    url.pathname = UTF8ToString(path);
    const size = lengthBytesUTF8(url.href) + 1;
    const out = _malloc(size);
    stringToUTF8(url.href, out, size);
    return out;
});
// clang-format on

struct Freed {
    // The text came from _malloc, which is this same heap's malloc, so std::free matches it.
    void operator()(char* text) const noexcept { std::free(text); }
};
using JsText = std::unique_ptr<char, Freed>;

}  // namespace

std::optional<HttpUrl> ParseHttpUrl(const std::string& link) {
    const JsText parsed(HaulageParseUrl(link.c_str()));
    if (!parsed) return std::nullopt;
    const std::string text(parsed.get());
    const auto line = text.find('\n');
    return HttpUrl{text.substr(0, line), text.substr(line + 1)};
}

std::optional<std::string> PercentDecoded(const std::string& text) {
    const JsText decoded(HaulagePercentDecoded(text.c_str()));
    if (!decoded) return std::nullopt;
    return std::string(decoded.get());
}

std::optional<std::filesystem::path> FileUrlPath(const std::string& link) {
    const std::optional<HttpUrl> url = ParseHttpUrl(link);
    if (!url || !url->Url.starts_with("file://")) return std::nullopt;
    if (!url->Host.empty() && url->Host != "localhost") return std::nullopt;
    const std::string afterHost = url->Url.substr(url->Url.find('/', std::string_view("file://").size()));
    const auto query = afterHost.find_first_of("?#");
    // The query is cut off before decoding, so an escaped '?' stays in the name: "/a%3Fb?x"
    // becomes "/a%3Fb" and then "/a?b". Without a query the position is npos and the whole text is
    // kept.
    return PercentDecoded(afterHost.substr(0, query));
}

std::optional<std::string> FileUrlOf(const std::filesystem::path& path) {
    const JsText url(HaulageFileUrlOf(path.c_str()));
    if (!url) return std::nullopt;
    return std::string(url.get());
}

}  // namespace engine
