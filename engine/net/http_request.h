#pragma once

#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace engine {

class HttpClient;
struct HttpTransfer;  // the client's side of a request in flight

enum class HttpResult {
    Pending,       // still in flight
    Done,          // a response came with a status below 400
    NetworkError,  // no usable response: refused link, connection, name, transport, size or time limit
    HttpError,     // a response came with a status of 400 or more
};

// One GET request, shared between the client and whoever waits for it. Completion is reported by
// the client's Poll on the main loop; nothing here changes between two polls, so IsDone is a plain
// read that a routine's wait can test every frame. Dropping the last shared_ptr stops the transfer.
class HttpRequest {
public:
    enum class Kind { Text, Picture };

    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest();

    // Finished, whatever the outcome.
    [[nodiscard]] bool IsDone() const noexcept { return result_ != HttpResult::Pending; }
    [[nodiscard]] HttpResult Result() const noexcept { return result_; }
    // The HTTP status of the last response; 0 when none came (network errors, file: links).
    [[nodiscard]] long Status() const noexcept { return status_; }
    // Network error: what went wrong, as libcurl or the client words it. HTTP error: the status line
    // in the form "HTTP/1.1 404 Not Found", built from the code with the standard reason phrase (never
    // the server's own words, which are outside input). Empty when Done.
    [[nodiscard]] const std::string& Error() const noexcept { return error_; }
    // The body as received (text requests, and the error page of an HTTP error). Empty for pictures.
    [[nodiscard]] const std::string& Text() const noexcept { return text_; }
    // Picture requests that are Done: the decoded picture, or null with PictureError saying why.
    [[nodiscard]] const std::shared_ptr<const Texture>& Picture() const noexcept { return picture_; }
    [[nodiscard]] const std::string& PictureError() const noexcept { return pictureError_; }

    [[nodiscard]] Kind GetKind() const noexcept { return kind_; }
    [[nodiscard]] const std::string& Url() const noexcept { return url_; }

private:
    friend class HttpClient;  // the only maker of requests

    HttpRequest(std::string url, Kind kind) : url_(std::move(url)), kind_(kind) {}
    void Complete(HttpResult result, long status, std::string error);

    std::string url_;
    Kind kind_;
    HttpResult result_ = HttpResult::Pending;
    long status_ = 0;
    std::string error_;
    std::string text_;
    std::shared_ptr<const Texture> picture_;
    std::string pictureError_;
    // While pending: the client and the transfer that serve this request.
    HttpClient* client_ = nullptr;
    HttpTransfer* transfer_ = nullptr;
};

}  // namespace engine
