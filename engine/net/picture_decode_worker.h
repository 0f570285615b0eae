#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/net/picture_decoder.h"

namespace engine {

// One picture waiting to be decoded, shared by the client (which hands the result over at a frame
// start) and the worker. The worker writes Result and then sets Done; the client reads Result only
// after it has seen Done, so the two never touch it at once.
struct PictureDecodeJob {
    std::string Bytes;
    std::string Name;
    PictureDecoder::Limits Limits;
    PictureDecoder::Result Result;
    std::atomic<bool> Done = false;
    std::atomic<bool> Cancelled = false;  // the request is gone: skip it if not started
};

// Decodes pictures on a thread of its own, one at a time in the order given, so that a large
// picture never holds up the frame that received it. Private to engine/net (the HTTP client's).
class PictureDecodeWorker {
public:
    PictureDecodeWorker();
    PictureDecodeWorker(const PictureDecodeWorker&) = delete;
    PictureDecodeWorker& operator=(const PictureDecodeWorker&) = delete;
    // Waits for the picture being decoded, if any (bounded by the size limit); drops the rest.
    ~PictureDecodeWorker();

    void Add(std::shared_ptr<PictureDecodeJob> job);

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<PictureDecodeJob>> queue_;
    bool stopping_ = false;
    std::thread thread_;  // last: starts after everything it reads is in place
};

}  // namespace engine
