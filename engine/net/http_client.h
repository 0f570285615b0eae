#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/current_instance.h"
#include "engine/core/frame_system.h"
#include "engine/net/http_request.h"

namespace engine {

class PictureDecodeWorker;

// Limits for everything the client fetches. Documents, pictures and the links inside them come from
// the network, so each transfer is bounded in size, in time without progress, in time overall, and in
// where it may go.
struct HttpClientOptions {
    std::size_t MaxTextBytes = std::size_t{1} << 20;     // body of a text request
    std::size_t MaxPictureBytes = std::size_t{8} << 20;  // encoded picture, before decoding
    // Pixels a side, checked in the header before decoding: no widget on the 1920 x 1080
    // reference canvas shows more, and a picture that declares more only costs memory.
    int MaxPictureSide = 2048;
    long MaxRedirects = 5;  // followed only to http and https
    long ConnectTimeoutSeconds = 15;
    // The whole transfer, redirects included: a server that drips just fast enough to pass the
    // low-speed check below would otherwise hold a request for ever.
    long MaxTransferSeconds = 60;
    // A transfer that moves fewer than LowSpeedBytes a second for LowSpeedSeconds is given up.
    long LowSpeedBytes = 1;
    long LowSpeedSeconds = 30;
    // file: links are served only from below this folder (the game's bundled feeds). Empty: the
    // assets folder of the game's files.
    std::filesystem::path BundledRoot;
};

// GET requests over libcurl's multi interface. Nothing here waits for the network: transfers advance
// only inside Poll, which the frame calls once at its input step and which returns at once. Pictures
// are decoded on a worker thread; a picture request completes at the first Poll after its decoding.
//
// Links accepted: http:// and https://; file:///absolute/path and file:relative/path (relative to the
// bundled root), both only when the file lies below the bundled root. Redirects go to http and https
// only. A request is released when its last shared_ptr goes: the transfer is stopped and freed there
// and then. One client per app run; the running one is reachable through Current().
class HttpClient : public FrameSystem {
public:
    explicit HttpClient(HttpClientOptions options = {});
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    ~HttpClient() override;

    [[nodiscard]] static HttpClient& Current();
    [[nodiscard]] static bool HasCurrent() noexcept;

    // The request is pending when returned (or already failed, for a link that is refused up front).
    [[nodiscard]] std::shared_ptr<HttpRequest> GetText(std::string url);
    [[nodiscard]] std::shared_ptr<HttpRequest> GetPicture(std::string url);

    // Advances every transfer as far as it goes without waiting and completes the finished ones.
    void Poll();

    // Transfers still in flight.
    [[nodiscard]] std::size_t ActiveCount() const noexcept { return transfers_.size(); }
    [[nodiscard]] const HttpClientOptions& Options() const noexcept { return options_; }

    void OnInput() override { Poll(); }
    // Gives up every transfer in flight; their requests report a network error.
    void OnShutdown() override;

private:
    friend class HttpRequest;
    struct MultiDeleter {
        void operator()(void* multi) const noexcept;
    };
    // A transfer is each transport's own (libcurl's or the browser's), defined and deleted beside
    // it: the bookkeeping both share (http_client_common.cpp) never needs to know what it holds.
    struct TransferDeleter {
        void operator()(HttpTransfer* transfer) const noexcept;
    };
    using TransferPtr = std::unique_ptr<HttpTransfer, TransferDeleter>;
    [[nodiscard]] static HttpRequest& OwnerOf(const HttpTransfer& transfer) noexcept;

    std::shared_ptr<HttpRequest> Start(std::string url, HttpRequest::Kind kind);
    void Finish(void* easy, int code);
    void Drop(HttpTransfer* transfer) noexcept;
    void HandOverDecodedPictures();
    void AbandonAll(const std::string& reason) noexcept;

    HttpClientOptions options_;
    std::filesystem::path bundledRoot_;  // canonical form of options_.BundledRoot
    std::unique_ptr<void, MultiDeleter> multi_;
    // Declared after the multi handle: transfers leave it before it is cleaned up.
    std::vector<TransferPtr> transfers_;
    // Started with the first picture; destroyed first, waiting at most for the picture in hand.
    std::unique_ptr<PictureDecodeWorker> worker_;
    CurrentInstance<HttpClient> current_{*this};
};

}  // namespace engine
