#pragma once

#include <string>
#include <string_view>

namespace engine {

// The standard reason phrase of an HTTP status code ("Not Found" for 404), or "Unknown HTTP Error"
// for a code without one.
[[nodiscard]] std::string_view HttpReasonPhrase(long code) noexcept;

// "HTTP/1.1 404 Not Found": the status line the client reports for an HTTP error.
[[nodiscard]] std::string HttpStatusLine(long code);

}  // namespace engine
