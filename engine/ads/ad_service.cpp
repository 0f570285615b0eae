/*
 * Holds start-up callbacks until the next input step, runs them there ahead of the video's
 * delivery, and forgets those still waiting at shutdown.
 */
#include "engine/ads/ad_service.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/base/log.h"

#include "engine/time/clock.h"

namespace engine {

void AdService::Initialize(std::function<void()> onComplete) {
    ++initializations_;
    if (onComplete) initCallbacks_.push_back(std::move(onComplete));
}

void AdService::OnInput() {
    if (!initCallbacks_.empty()) {
        // Swapped out first, so a callback that calls Initialize again queues for the next OnInput
        // instead of growing the vector under this loop.
        std::vector<std::function<void()>> done;
        done.swap(initCallbacks_);
        for (auto& callback : done) {
            try {
                callback();
            } catch (const std::exception& e) {
                Log::Error(std::string("Ad service start-up callback failed: ") + e.what());
            } catch (...) {
                Log::Error("Ad service start-up callback failed: an unknown error");
            }
        }
    }
    video_.Deliver(clock_.RealTime());
}

void AdService::OnShutdown() {
    // Callbacks still waiting are dropped uncalled.
    initCallbacks_.clear();
    initializations_ = 0;
    video_.Reset();
}

}  // namespace engine
