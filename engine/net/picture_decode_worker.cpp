/*
 * Runs decode jobs one after another on a single thread. Add appends a job under the mutex and
 * wakes Run, which takes the front job out under the lock but decodes it with the lock released,
 * so adding never waits for a picture. Done is stored last, with release order, so that a reader
 * who sees it also sees Result.
 */
#include "engine/net/picture_decode_worker.h"

#include <utility>

namespace engine {

PictureDecodeWorker::PictureDecodeWorker() : thread_(&PictureDecodeWorker::Run, this) {}

PictureDecodeWorker::~PictureDecodeWorker() {
    {
        const std::scoped_lock lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_one();
    thread_.join();
}

void PictureDecodeWorker::Add(std::shared_ptr<PictureDecodeJob> job) {
    {
        const std::scoped_lock lock(mutex_);
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void PictureDecodeWorker::Run() {
    for (;;) {
        std::shared_ptr<PictureDecodeJob> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Tested before the queue is touched: the destructor empties the queue, so front() may
            // have nothing to return here.
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        if (!job->Cancelled.load(std::memory_order_relaxed)) {
            job->Result = PictureDecoder::Decode(job->Bytes, std::move(job->Name), job->Limits);
        }
        // The encoded bytes are not needed once decoded; free them here rather than on the frame.
        std::string().swap(job->Bytes);
        job->Done.store(true, std::memory_order_release);
    }
}

}  // namespace engine
