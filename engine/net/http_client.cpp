/*
 * Runs GET requests on one libcurl multi handle and turns each outcome into the completion of its
 * HttpRequest. Start checks the link, sets up an easy handle and adds it to the multi handle; Poll
 * drives the handles and passes each finished one to Finish. Text and failures complete there,
 * while a picture's bytes go to the decode worker and its transfer rejoins the list until a later
 * Poll finds the job done. Request and transfer refer to each other by raw pointer, so neither may
 * be used through the other once it is gone.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/base/resources.h"
#include "engine/net/fetch_target.h"
#include "engine/net/http_status.h"
#include "engine/net/picture_decode_worker.h"
#include "engine/net/picture_decoder.h"

namespace engine {

// The client's side of one request in flight: the easy handle and what it has received so far.
// libcurl calls back into it only from inside curl_multi_perform, and it leaves the multi handle in
// its destructor, so once it is gone no callback can reach it.
struct HttpTransfer {
    HttpTransfer(CURLM* multi, HttpRequest* owner, std::size_t cap) : Multi(multi), Owner(owner), Cap(cap) {}
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;
    ~HttpTransfer() {
        // The worker shares ownership of the job, so the job can outlive this transfer; the flag
        // tells it that the result is no longer wanted.
        if (Decode) Decode->Cancelled.store(true, std::memory_order_relaxed);
        ReleaseEasy();
    }

    // The connection is not needed once the body is in; a picture keeps its transfer while it
    // decodes, without holding a handle.
    void ReleaseEasy() noexcept {
        // A picture's transfer comes here twice, from Finish and again from the destructor; the
        // null handle makes the second call do nothing.
        if (!Easy) return;
        // The handle must leave the multi handle before its cleanup. Added is still false when
        // Start gave up before adding it.
        if (Added) curl_multi_remove_handle(Multi, Easy);
        curl_easy_cleanup(Easy);
        Easy = nullptr;
        Added = false;
    }

    CURLM* Multi;
    HttpRequest* Owner;
    std::size_t Cap;
    // Receive's refusal reaches Finish as a plain write error; this flag lets NetworkErrorText
    // name the size limit instead.
    bool OverCap = false;
    std::string Body;
    char ErrorBuffer[CURL_ERROR_SIZE] = {};
    CURL* Easy = nullptr;
    bool Added = false;
    // Set once the body of a picture is in: the request stays pending until the worker is done.
    std::shared_ptr<PictureDecodeJob> Decode;
    // Kept here because the easy handle, which knows the status, is released before the decoding
    // ends.
    long Status = 0;
};

namespace {

void InitCurlOnce() {
    // A static local is initialised once, even with several threads, and keeps its result: after a
    // failure every later client throws too.
    static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (init != CURLE_OK) throw std::runtime_error(std::string("libcurl: ") + curl_easy_strerror(init));
}

// Body never grows past Cap, so the subtraction cannot wrap, and no sum is formed that could
// overflow. With a cap of 1048576 and 1048000 bytes held, 576 remain: a chunk of 576 is appended,
// one of 577 ends the transfer.
std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<HttpTransfer*>(user);
    const std::size_t bytes = size * count;
    // Returning less than was offered makes libcurl end the transfer with a write error.
    if (bytes > transfer->Cap - transfer->Body.size()) {
        transfer->OverCap = true;
        return 0;
    }
    transfer->Body.append(data, bytes);
    return bytes;
}

CURLcode Configure(HttpTransfer& transfer, const FetchTarget& target, const HttpClientOptions& options) {
    CURL* easy = transfer.Easy;
    const char* protocols = target.Kind == FetchTarget::Scheme::File ? "file" : "http,https";
    // curl_easy_setopt is variadic and reads these options as long, hence the value type. NOSIGNAL
    // keeps libcurl's timeouts from using signals, which matters in a process with several
    // threads.
    const std::pair<CURLoption, long> numbers[] = {
        {CURLOPT_NOSIGNAL, 1L},
        {CURLOPT_FOLLOWLOCATION, 1L},
        {CURLOPT_MAXREDIRS, options.MaxRedirects},
        {CURLOPT_CONNECTTIMEOUT, options.ConnectTimeoutSeconds},
        {CURLOPT_TIMEOUT, options.MaxTransferSeconds},
        {CURLOPT_LOW_SPEED_LIMIT, options.LowSpeedBytes},
        {CURLOPT_LOW_SPEED_TIME, options.LowSpeedSeconds},
    };
    for (const auto& [option, value] : numbers)
        if (CURLcode code = curl_easy_setopt(easy, option, value); code != CURLE_OK) return code;
    // libcurl copies these strings, so target need not outlive the call. Redirects never lead to a
    // file, whatever the first link was.
    const std::pair<CURLoption, const char*> texts[] = {
        {CURLOPT_URL, target.Url.c_str()},
        {CURLOPT_PROTOCOLS_STR, protocols},
        {CURLOPT_REDIR_PROTOCOLS_STR, "http,https"},
        {CURLOPT_USERAGENT, "Haulage/" HAULAGE_VERSION},
    };
    for (const auto& [option, value] : texts)
        if (CURLcode code = curl_easy_setopt(easy, option, value); code != CURLE_OK) return code;
    // A declared length over the cap is refused before the body comes; the write callback catches
    // bodies that do not declare one.
    const auto cap = static_cast<curl_off_t>(transfer.Cap);
    if (CURLcode code = curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, cap); code != CURLE_OK) return code;
    if (CURLcode code = curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Receive); code != CURLE_OK)
        return code;
    // libcurl keeps this address and that of ErrorBuffer, so the transfer must stay where it is
    // for as long as its handle lives.
    if (CURLcode code = curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer); code != CURLE_OK) return code;
    if (CURLcode code = curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.ErrorBuffer); code != CURLE_OK)
        return code;
    return curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
}

std::string NetworkErrorText(const HttpTransfer& transfer, CURLcode code) {
    if (transfer.OverCap || code == CURLE_FILESIZE_EXCEEDED)
        return "Response is larger than the limit of " + std::to_string(transfer.Cap) + " bytes";
    // The buffer holds the more specific message, but libcurl may leave it empty; the general text
    // for the code then stands in.
    std::string text = transfer.ErrorBuffer[0] ? transfer.ErrorBuffer : curl_easy_strerror(code);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Resolving fails when the folder does not exist; the empty path returned then makes FetchTarget
// refuse every file link.
std::filesystem::path CanonicalRoot(const std::filesystem::path& configured) {
    const std::filesystem::path root = configured.empty() ? Resources::Root() / "assets" : configured;
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::canonical(root, error);
    return error ? std::filesystem::path() : canonical;
}

}  // namespace

void HttpClient::MultiDeleter::operator()(void* multi) const noexcept {
    curl_multi_cleanup(static_cast<CURLM*>(multi));
}

// The root is computed from options_, not from the argument already moved from; this relies on
// options_ being declared before bundledRoot_.
HttpClient::HttpClient(HttpClientOptions options)
    : options_(std::move(options)), bundledRoot_(CanonicalRoot(options_.BundledRoot)) {
    InitCurlOnce();
    multi_.reset(curl_multi_init());
    if (!multi_) throw std::runtime_error("libcurl: cannot create a multi handle");
}

HttpClient::~HttpClient() {
    AbandonAll("Request aborted: the HTTP client was shut down");
}

// Never returns null: each failure gives back a request already completed with a network error,
// and its transfer, if one was made, is freed on return.
std::shared_ptr<HttpRequest> HttpClient::Start(std::string url, HttpRequest::Kind kind) {
    std::shared_ptr<HttpRequest> request(new HttpRequest(std::move(url), kind));
    const FetchTarget target = FetchTarget::Resolve(request->Url(), bundledRoot_);
    if (target.Refused()) {
        request->Complete(HttpResult::NetworkError, 0, target.Error);
        return request;
    }
    auto* multi = static_cast<CURLM*>(multi_.get());
    const std::size_t cap =
        kind == HttpRequest::Kind::Text ? options_.MaxTextBytes : options_.MaxPictureBytes;
    TransferPtr transfer(new HttpTransfer(multi, request.get(), cap));
    transfer->Easy = curl_easy_init();
    if (!transfer->Easy) {
        request->Complete(HttpResult::NetworkError, 0, "Could not start the transfer");
        return request;
    }
    if (CURLcode code = Configure(*transfer, target, options_); code != CURLE_OK) {
        request->Complete(HttpResult::NetworkError, 0, curl_easy_strerror(code));
        return request;
    }
    if (CURLMcode code = curl_multi_add_handle(multi, transfer->Easy); code != CURLM_OK) {
        request->Complete(HttpResult::NetworkError, 0, curl_multi_strerror(code));
        return request;
    }
    transfer->Added = true;
    // Linked only after libcurl has accepted the handle, so a request that failed above refers to
    // no transfer. Moving the owning pointer into the list leaves the transfer's address
    // unchanged.
    request->client_ = this;
    request->transfer_ = transfer.get();
    transfers_.push_back(std::move(transfer));
    return request;
}

void HttpClient::Poll() {
    if (transfers_.empty()) return;
    // Runs before the network step, so a picture whose body arrives in this call completes in a
    // later Poll at the earliest. Transfers that are decoding stay in the list, so the early
    // return above does not skip them.
    HandOverDecodedPictures();
    auto* multi = static_cast<CURLM*>(multi_.get());
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message does not outlive the handle's removal in Finish: copy what it says first.
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        Finish(easy, static_cast<int>(code));
    }
}

void HttpClient::Finish(void* easy, int codeValue) {
    const auto code = static_cast<CURLcode>(codeValue);
    const auto it = std::ranges::find_if(transfers_, [easy](const auto& t) { return t->Easy == easy; });
    if (it == transfers_.end()) return;
    // Owned locally from here, so each early return frees the handle; only the picture path puts
    // the transfer back.
    TransferPtr transfer = std::move(*it);
    transfers_.erase(it);
    HttpRequest& request = *transfer->Owner;

    // Stays 0 when no response came and for file links, which therefore pass the check for 400 and
    // above.
    long status = 0;
    curl_easy_getinfo(transfer->Easy, CURLINFO_RESPONSE_CODE, &status);
    if (code != CURLE_OK) {
        request.Complete(HttpResult::NetworkError, status, NetworkErrorText(*transfer, code));
        return;
    }
    // libcurl counts a 404 as a successful transfer, so HTTP errors are told apart here. A text
    // request keeps the error's body; a picture request drops it.
    if (status >= 400) {
        if (request.GetKind() == HttpRequest::Kind::Text) request.text_ = std::move(transfer->Body);
        request.Complete(HttpResult::HttpError, status, HttpStatusLine(status));
        return;
    }
    if (request.GetKind() == HttpRequest::Kind::Text) {
        request.text_ = std::move(transfer->Body);
        request.Complete(HttpResult::Done, status, {});
        return;
    }
    // Decoding a large picture takes longer than a frame: it goes to the worker, and the request
    // completes at the first poll after the worker is done.
    auto job = std::make_shared<PictureDecodeJob>();
    job->Bytes = std::move(transfer->Body);
    job->Name = request.Url();
    job->Limits.MaxSide = options_.MaxPictureSide;
    transfer->ReleaseEasy();
    transfer->Status = status;
    transfer->Decode = job;
    if (!worker_) worker_ = std::make_unique<PictureDecodeWorker>();
    // The worker may take the job at once, so its fields are filled in before this call.
    worker_->Add(std::move(job));
    transfers_.push_back(std::move(transfer));
}

// Erasing moves the next transfer into slot i, so i advances only past those kept. With A waiting
// and B and C done, i stops at 1 while B and then C are removed, leaving A.
void HttpClient::HandOverDecodedPictures() {
    for (std::size_t i = 0; i < transfers_.size();) {
        HttpTransfer& transfer = *transfers_[i];
        // Result belongs to the worker until Done reads true; the acquire load keeps the reads of
        // Result below from moving ahead of it.
        if (!transfer.Decode || !transfer.Decode->Done.load(std::memory_order_acquire)) {
            ++i;
            continue;
        }
        const TransferPtr done = std::move(transfers_[i]);
        transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(i));
        HttpRequest& request = *done->Owner;
        request.picture_ = std::move(done->Decode->Result.Picture);
        request.pictureError_ = std::move(done->Decode->Result.Error);
        // Reports Done even when decoding failed, since the fetch itself succeeded; the reason is
        // then in pictureError_.
        request.Complete(HttpResult::Done, done->Status, {});
    }
}

// Defined here because the header only declares HttpTransfer, and deleting it needs the complete
// type for its destructor to run.
void HttpClient::TransferDeleter::operator()(HttpTransfer* transfer) const noexcept {
    delete transfer;
}

HttpRequest& HttpClient::OwnerOf(const HttpTransfer& transfer) noexcept {
    return *transfer.Owner;
}

}  // namespace engine
