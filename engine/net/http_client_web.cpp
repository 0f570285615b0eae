// The HTTP client in a browser: the browser's own fetch (emscripten_fetch) in place of libcurl, with
// the same links accepted, the same caps and time limits, and completions still handed over only at
// the frame's input step. Under node, which has no fetch of the browser's kind and whose event loop
// the headless run never returns to, a worker thread of node's moves the bytes instead
// (web/library_node_http.js); the caps and time limits stay here, the same for both.

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/base/regular_file.h"
#include "engine/base/resources.h"
#include "engine/net/fetch_target.h"
#include "engine/net/http_client.h"
#include "engine/net/http_status.h"
#include "engine/net/picture_decode_worker.h"
#include "engine/net/picture_decoder.h"
#include "engine/net/url_parts.h"

extern "C" {
int haulage_node_http_here();
int haulage_node_fetch_start(const char* url, std::size_t cap, long maxRedirects, const char* userAgent);
void haulage_node_fetch_pump();
void haulage_node_fetch_state(int transfer, int* state);
void haulage_node_fetch_body(int transfer, char* into);
void haulage_node_fetch_error(int transfer, char* into, int capacity);
void haulage_node_fetch_close(int transfer);
}

namespace engine {

// The client's side of one request in flight. The browser calls back between frames, when the
// transfer only takes note of what happened; the client acts on it at its next Poll. The fetch is
// closed (and, if still running, aborted) only from Poll or the destructor, never inside a callback.
struct HttpTransfer {
    HttpTransfer(HttpRequest* owner, std::size_t cap) : Owner(owner), Cap(cap) {}
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;
    ~HttpTransfer() { Close(); }

    void Close() noexcept {
        if (Fetch) emscripten_fetch_close(Fetch);
        Fetch = nullptr;
        if (NodeTransfer >= 0) haulage_node_fetch_close(NodeTransfer);
        NodeTransfer = -1;
    }

    HttpRequest* Owner;
    std::size_t Cap;
    emscripten_fetch_t* Fetch = nullptr;
    int NodeTransfer = -1;      // under node: the worker's transfer
    double StartedAt = 0;       // milliseconds of the page's clock
    double LastProgressAt = 0;  // the last time bytes came, or the start
    bool HeadersIn = false;
    bool OverCap = false;
    bool Ended = false;  // the browser is done with it, for better or worse
    bool Failed = false;
    long Status = 0;
    std::string Body;
    std::string Error;
};

namespace {

std::filesystem::path CanonicalRoot(const std::filesystem::path& configured) {
    const std::filesystem::path root = configured.empty() ? Resources::Root() / "assets" : configured;
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::canonical(root, error);
    return error ? std::filesystem::path() : canonical;
}

HttpTransfer& TransferOf(emscripten_fetch_t* fetch) {
    return *static_cast<HttpTransfer*>(fetch->userData);
}

void Ended(emscripten_fetch_t* fetch, bool failed) {
    HttpTransfer& transfer = TransferOf(fetch);
    transfer.Ended = true;
    transfer.Failed = failed;
    transfer.Status = fetch->status;
    if (transfer.OverCap) return;
    if (fetch->numBytes > transfer.Cap) {
        transfer.OverCap = true;
        return;
    }
    if (fetch->data) transfer.Body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    // A status of 0 is no response at all: the browser refused the request or lost the connection.
    if (failed && fetch->status == 0) transfer.Error = "Could not connect to the server";
}

void OnSuccess(emscripten_fetch_t* fetch) {
    Ended(fetch, false);
}

void OnError(emscripten_fetch_t* fetch) {
    Ended(fetch, true);
}

void OnProgress(emscripten_fetch_t* fetch) {
    HttpTransfer& transfer = TransferOf(fetch);
    transfer.HeadersIn = true;
    transfer.LastProgressAt = emscripten_get_now();
    // A declared length over the cap is refused as soon as it is known, a body without one as it
    // grows past it.
    if (fetch->totalBytes > transfer.Cap || fetch->dataOffset + fetch->numBytes > transfer.Cap)
        transfer.OverCap = true;
}

void OnStateChange(emscripten_fetch_t* fetch) {
    if (fetch->readyState >= 2) {
        HttpTransfer& transfer = TransferOf(fetch);
        transfer.HeadersIn = true;
        transfer.LastProgressAt = emscripten_get_now();
    }
}

bool UnderNode() {
    static const bool underNode = haulage_node_http_here() != 0;
    return underNode;
}

// What node's worker has done with the transfer since the last look, as the browser's callbacks
// would have noted it.
void Refresh(HttpTransfer& transfer, double now) {
    enum { HeadersIn, Status, OverCap, Ended, Failed, Progressed, BodyLength, StateSize };
    int state[StateSize] = {};
    haulage_node_fetch_state(transfer.NodeTransfer, state);
    transfer.HeadersIn = state[HeadersIn] != 0;
    transfer.Status = state[Status];
    if (state[Progressed]) transfer.LastProgressAt = now;
    transfer.OverCap = state[OverCap] != 0;
    if (!state[Ended] || transfer.OverCap) return;
    transfer.Ended = true;
    transfer.Failed = state[Failed] != 0;
    transfer.Body.resize(static_cast<std::size_t>(state[BodyLength]));
    haulage_node_fetch_body(transfer.NodeTransfer, transfer.Body.data());
    if (!transfer.Failed) return;
    char error[256] = {};
    haulage_node_fetch_error(transfer.NodeTransfer, error, sizeof error);
    transfer.Error = error;
}

// Why a transfer still running must be given up now; empty while it may go on.
std::string Expired(const HttpTransfer& transfer, const HttpClientOptions& options, double now) {
    if (transfer.OverCap)
        return "Response is larger than the limit of " + std::to_string(transfer.Cap) + " bytes";
    const double seconds = (now - transfer.StartedAt) / 1000;
    if (!transfer.HeadersIn && seconds > static_cast<double>(options.ConnectTimeoutSeconds))
        return "Connection timed out after " + std::to_string(options.ConnectTimeoutSeconds) + " seconds";
    if (seconds > static_cast<double>(options.MaxTransferSeconds))
        return "Operation timed out after " + std::to_string(options.MaxTransferSeconds) + " seconds";
    const double still = (now - transfer.LastProgressAt) / 1000;
    if (transfer.HeadersIn && still > static_cast<double>(options.LowSpeedSeconds))
        return "Operation too slow: no data for " + std::to_string(options.LowSpeedSeconds) + " seconds";
    return {};
}

}  // namespace

void HttpClient::MultiDeleter::operator()(void* /*multi*/) const noexcept {}

HttpClient::HttpClient(HttpClientOptions options)
    : options_(std::move(options)), bundledRoot_(CanonicalRoot(options_.BundledRoot)) {}

HttpClient::~HttpClient() {
    AbandonAll("Request aborted: the HTTP client was shut down");
}

std::shared_ptr<HttpRequest> HttpClient::Start(std::string url, HttpRequest::Kind kind) {
    std::shared_ptr<HttpRequest> request(new HttpRequest(std::move(url), kind));
    const FetchTarget target = FetchTarget::Resolve(request->Url(), bundledRoot_);
    if (target.Refused()) {
        request->Complete(HttpResult::NetworkError, 0, target.Error);
        return request;
    }
    const std::size_t cap =
        kind == HttpRequest::Kind::Text ? options_.MaxTextBytes : options_.MaxPictureBytes;
    TransferPtr transfer(new HttpTransfer(request.get(), cap));
    transfer->StartedAt = transfer->LastProgressAt = emscripten_get_now();
    if (target.Kind == FetchTarget::Scheme::File) {
        // The game's own files are in the page's memory already: read now, handed over at the next
        // poll as a download would be.
        const std::optional<std::filesystem::path> path = FileUrlPath(target.Url);
        FileRead read = ReadRegularFile(path.value_or(std::filesystem::path()), cap, "a bundled file");
        transfer->Ended = true;
        transfer->Failed = !read.Ok();
        transfer->Error = read.Error;
        transfer->Body = std::move(read.Bytes);
    } else if (UnderNode()) {
        transfer->NodeTransfer = haulage_node_fetch_start(target.Url.c_str(), cap, options_.MaxRedirects,
                                                          "Haulage/" HAULAGE_VERSION);
    } else {
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned>(options_.MaxTransferSeconds) * 1000;
        attr.userData = transfer.get();
        attr.onsuccess = OnSuccess;
        attr.onerror = OnError;
        attr.onprogress = OnProgress;
        attr.onreadystatechange = OnStateChange;
        transfer->Fetch = emscripten_fetch(&attr, target.Url.c_str());
        if (!transfer->Fetch) {
            request->Complete(HttpResult::NetworkError, 0, "Could not start the transfer");
            return request;
        }
    }
    request->client_ = this;
    request->transfer_ = transfer.get();
    transfers_.push_back(std::move(transfer));
    return request;
}

void HttpClient::Poll() {
    const double now = emscripten_get_now();
    if (!transfers_.empty() && UnderNode()) haulage_node_fetch_pump();
    for (std::size_t i = 0; i < transfers_.size();) {
        HttpTransfer& transfer = *transfers_[i];
        if (transfer.NodeTransfer >= 0 && !transfer.Ended) Refresh(transfer, now);
        std::string expired = Expired(transfer, options_, now);
        if (!transfer.Ended && expired.empty()) {
            ++i;
            continue;
        }
        TransferPtr done = std::move(transfers_[i]);
        transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(i));
        done->Close();
        if (!expired.empty()) {
            done->Owner->Complete(HttpResult::NetworkError, done->Status, std::move(expired));
            continue;
        }
        Finish(done.get(), 0);
    }
}

void HttpClient::Finish(void* transferPointer, int /*code*/) {
    HttpTransfer& transfer = *static_cast<HttpTransfer*>(transferPointer);
    HttpRequest& request = *transfer.Owner;
    const long status = transfer.Status;
    if (transfer.Failed && status < 400) {
        request.Complete(HttpResult::NetworkError, status,
                         transfer.Error.empty() ? "Could not connect to the server" : transfer.Error);
        return;
    }
    if (status >= 400) {
        if (request.GetKind() == HttpRequest::Kind::Text) request.text_ = std::move(transfer.Body);
        request.Complete(HttpResult::HttpError, status, HttpStatusLine(status));
        return;
    }
    if (request.GetKind() == HttpRequest::Kind::Text) {
        request.text_ = std::move(transfer.Body);
        request.Complete(HttpResult::Done, status, {});
        return;
    }
    // No thread to hand it to: the picture is decoded here, which the side cap keeps within a frame.
    PictureDecoder::Limits limits;
    limits.MaxSide = options_.MaxPictureSide;
    PictureDecoder::Result decoded = PictureDecoder::Decode(transfer.Body, request.Url(), limits);
    request.picture_ = std::move(decoded.Picture);
    request.pictureError_ = std::move(decoded.Error);
    request.Complete(HttpResult::Done, status, {});
}

void HttpClient::HandOverDecodedPictures() {}

void HttpClient::TransferDeleter::operator()(HttpTransfer* transfer) const noexcept {
    delete transfer;
}

HttpRequest& HttpClient::OwnerOf(const HttpTransfer& transfer) noexcept {
    return *transfer.Owner;
}

}  // namespace engine
