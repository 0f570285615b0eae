// The HTTP client's parts that never touch a transfer: shared by libcurl's client (http_client.cpp)
// and the browser's (http_client_web.cpp), which each define HttpTransfer and what handles one.

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/net/http_client.h"

namespace engine {

HttpRequest::~HttpRequest() {
    // Complete clears both links, so only a request still in flight drops its transfer here.
    if (client_ && transfer_) client_->Drop(transfer_);
}

void HttpRequest::Complete(HttpResult result, long status, std::string error) {
    result_ = result;
    status_ = status;
    error_ = std::move(error);
    // With the links gone, destroying the request later never reaches back into the client or a
    // freed transfer.
    client_ = nullptr;
    transfer_ = nullptr;
}

HttpClient& HttpClient::Current() {
    HttpClient* client = CurrentInstance<HttpClient>::Get();
    // Code that may run without a client has to ask HasCurrent first, as this throws.
    if (!client) throw std::logic_error("no HTTP client is running");
    return *client;
}

bool HttpClient::HasCurrent() noexcept {
    return CurrentInstance<HttpClient>::Get() != nullptr;
}

std::shared_ptr<HttpRequest> HttpClient::GetText(std::string url) {
    return Start(std::move(url), HttpRequest::Kind::Text);
}

std::shared_ptr<HttpRequest> HttpClient::GetPicture(std::string url) {
    return Start(std::move(url), HttpRequest::Kind::Picture);
}

void HttpClient::Drop(HttpTransfer* transfer) noexcept {
    const auto it =
        std::ranges::find_if(transfers_, [transfer](const auto& t) { return t.get() == transfer; });
    // A pointer that is not in the list is ignored. Erasing the entry destroys the transfer, since
    // the list owns it.
    if (it != transfers_.end()) transfers_.erase(it);
}

void HttpClient::OnShutdown() {
    AbandonAll("Request aborted: the run ended");
}

void HttpClient::AbandonAll(const std::string& reason) noexcept {
    // Each request is completed before the list is cleared, so none is left pointing at a
    // destroyed transfer.
    for (const auto& transfer : transfers_)
        OwnerOf(*transfer).Complete(HttpResult::NetworkError, 0, reason);
    transfers_.clear();
}

}  // namespace engine
