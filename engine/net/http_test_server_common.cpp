// The test server's parts that never touch a connection: shared by the socket server
// (http_test_server.cpp) and the one a WebAssembly build runs under node (http_test_server_web.cpp).

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/base/regular_file.h"
#include "engine/net/http_status.h"
#include "engine/net/http_test_server.h"

namespace engine {
namespace {

// The scripts serve feeds and pictures; a larger file is a mistake in the script.
constexpr std::size_t kMaxRouteFileBytes = std::size_t{16} << 20;

std::string Head(int status, const HttpTestServer::Response& response) {
    std::string head =
        "HTTP/1.1 " + std::to_string(status) + " " + std::string(HttpReasonPhrase(status)) + "\r\n";
    head += "Content-Type: " + response.ContentType + "\r\n";
    // The length counts the body's bytes after any ${HTTP} expansion. Without it the client learns
    // where the body ends only from the close announced below.
    if (response.SendLength) head += "Content-Length: " + std::to_string(response.Body.size()) + "\r\n";
    if (!response.Location.empty()) head += "Location: " + response.Location + "\r\n";
    // HTTP requires a 405 to name the methods that do work.
    if (status == 405) head += "Allow: GET\r\n";
    head += "Connection: close\r\n\r\n";
    return head;
}

std::string ContentTypeOf(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can be. Lower-casing makes "MAP.PNG" image/png like "map.png".
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
    if (extension == ".xml") return "application/xml";
    if (extension == ".png") return "image/png";
    if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
    if (extension == ".txt") return "text/plain";
    if (extension == ".json") return "application/json";
    return "application/octet-stream";
}

}  // namespace

// The body comes last and unchanged, so the head's size is the total minus Body.size(); the
// WebAssembly Route relies on this to tell where dripping starts.
std::string HttpTestServer::Rendered(const Response& response) {
    return Head(response.Status, response) + response.Body;
}

HttpTestServer::Response HttpTestServer::Plain(int status) {
    Response response;
    response.Status = status;
    response.Body = std::string(HttpReasonPhrase(status)) + "\n";
    response.ContentType = "text/plain";
    return response;
}

std::string HttpTestServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

// The fields not set here keep their defaults: no Location, a Content-Length, and no dripping.
void HttpTestServer::Route(std::string path, int status, std::string body, std::string contentType) {
    Response response;
    response.Status = status;
    response.Body = std::move(body);
    response.ContentType = std::move(contentType);
    Route(std::move(path), std::move(response));
}

// The file is read once, now; a later change on disk does not reach the route until it is set
// again.
void HttpTestServer::RouteFile(std::string path, int status, const std::filesystem::path& file) {
    FileRead read = ReadRegularFile(file, kMaxRouteFileBytes, "a served file");
    if (!read.Ok()) throw std::runtime_error("HTTP test server: " + read.Error);
    std::string bytes = std::move(read.Bytes);
    // Expansion needs port_, which the constructor has set by now, and must come before Route so
    // that the stored body is the final text.
    if (file.extension() == ".xml") bytes = ExpandBaseUrl(bytes, BaseUrl());
    Route(std::move(path), status, std::move(bytes), ContentTypeOf(file));
}

std::string HttpTestServer::ExpandBaseUrl(std::string_view text, std::string_view baseUrl) {
    static constexpr std::string_view token = "${HTTP}";
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0;;) {
        const std::size_t found = text.find(token, at);
        // After the last token found is npos, and substr clamps the oversized count to the rest of
        // the text. For "a${HTTP}/b" the first pass appends "a" and the base URL and moves at to
        // 8; the second appends "/b" and returns.
        out.append(text.substr(at, found - at));
        if (found == std::string_view::npos) return out;
        out.append(baseUrl);
        // The search resumes after the token in the source text, so a token inside baseUrl itself
        // would not be expanded again.
        at = found + token.size();
    }
}

}  // namespace engine
