#include "engine/ads/ad_service.h"

#include <utility>

#include "engine/time/clock.h"

namespace engine {

void AdService::Initialize(std::function<void()> onComplete) {
    ++initializations_;
    if (onComplete) initCallbacks_.push_back(std::move(onComplete));
}

void AdService::OnInput() {
    if (!initCallbacks_.empty()) {
        std::vector<std::function<void()>> done;
        done.swap(initCallbacks_);
        for (auto& callback : done)
            callback();
    }
    video_.Deliver(clock_.RealTime());
}

void AdService::OnShutdown() {
    initCallbacks_.clear();
    initializations_ = 0;
    video_.Reset();
}

}  // namespace engine
