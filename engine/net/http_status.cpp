/*
 * Turns HTTP status codes into text with a table sorted by code, a binary search over it and a
 * function that builds the full status line from the result.
 */
#include "engine/net/http_status.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {
namespace {

using Phrase = std::pair<long, std::string_view>;

constexpr std::array kPhrases{
    Phrase{100, "Continue"},
    Phrase{101, "Switching Protocols"},
    Phrase{200, "OK"},
    Phrase{201, "Created"},
    Phrase{202, "Accepted"},
    Phrase{203, "Non-Authoritative Information"},
    Phrase{204, "No Content"},
    Phrase{205, "Reset Content"},
    Phrase{206, "Partial Content"},
    Phrase{300, "Multiple Choices"},
    Phrase{301, "Moved Permanently"},
    Phrase{302, "Found"},
    Phrase{303, "See Other"},
    Phrase{304, "Not Modified"},
    Phrase{307, "Temporary Redirect"},
    Phrase{308, "Permanent Redirect"},
    Phrase{400, "Bad Request"},
    Phrase{401, "Unauthorized"},
    Phrase{402, "Payment Required"},
    Phrase{403, "Forbidden"},
    Phrase{404, "Not Found"},
    Phrase{405, "Method Not Allowed"},
    Phrase{406, "Not Acceptable"},
    Phrase{407, "Proxy Authentication Required"},
    Phrase{408, "Request Timeout"},
    Phrase{409, "Conflict"},
    Phrase{410, "Gone"},
    Phrase{411, "Length Required"},
    Phrase{412, "Precondition Failed"},
    Phrase{413, "Content Too Large"},
    Phrase{414, "URI Too Long"},
    Phrase{415, "Unsupported Media Type"},
    Phrase{416, "Range Not Satisfiable"},
    Phrase{417, "Expectation Failed"},
    Phrase{418, "I'm a teapot"},
    Phrase{421, "Misdirected Request"},
    Phrase{422, "Unprocessable Content"},
    Phrase{425, "Too Early"},
    Phrase{426, "Upgrade Required"},
    Phrase{428, "Precondition Required"},
    Phrase{429, "Too Many Requests"},
    Phrase{431, "Request Header Fields Too Large"},
    Phrase{451, "Unavailable For Legal Reasons"},
    Phrase{500, "Internal Server Error"},
    Phrase{501, "Not Implemented"},
    Phrase{502, "Bad Gateway"},
    Phrase{503, "Service Unavailable"},
    Phrase{504, "Gateway Timeout"},
    Phrase{505, "HTTP Version Not Supported"},
    Phrase{511, "Network Authentication Required"},
};

// The search below relies on ascending codes, so an entry put out of order stops the build. Equal
// codes would pass this test, and the search would then find the first of them.
static_assert(std::ranges::is_sorted(kPhrases, {}, &Phrase::first));

}  // namespace

// The view points at a string literal, so it stays valid for the whole run.
std::string_view HttpReasonPhrase(long code) noexcept {
    // Finds the first entry not below the code: 404 lands on itself, 420 lands on 421 and so
    // counts as unknown, and 600 reaches the end, which must be tested before the entry is read.
    const auto* it = std::ranges::lower_bound(kPhrases, code, {}, &Phrase::first);
    if (it == kPhrases.end() || it->first != code) return "Unknown HTTP Error";
    return it->second;
}

// The version is fixed text, whatever protocol the response used; 599 gives "HTTP/1.1 599 Unknown
// HTTP Error".
std::string HttpStatusLine(long code) {
    return "HTTP/1.1 " + std::to_string(code) + " " + std::string(HttpReasonPhrase(code));
}

}  // namespace engine
