#pragma once

#include <functional>
#include <vector>

#include "engine/ads/rewarded_video_ad.h"
#include "engine/core/frame_system.h"

namespace engine {

class Clock;

// Stands in for a phone ad SDK, which this platform lacks: initialisation, and the one rewarded
// video of the run whose outcomes arrive as events. Nothing goes over the network; what the
// stand-in network answers is AdSettings. Every callback and event is delivered at the input step of a
// frame, so the game's handlers run on the main loop.
class AdService final : public FrameSystem {
public:
    explicit AdService(const Clock& clock) : clock_(clock), video_(clock, settings_) {}
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    // The callback runs at the start of the next frame. Every call counts, so tests can see that a
    // run initialised once.
    void Initialize(std::function<void()> onComplete);
    [[nodiscard]] int Initializations() const noexcept { return initializations_; }

    // The same object for the whole run.
    [[nodiscard]] RewardedVideoAd& RewardedVideo() noexcept { return video_; }

    [[nodiscard]] AdSettings& Settings() noexcept { return settings_; }

    void OnInput() override;
    // Keeps the settings (they are the stand-in network's), drops everything of the run.
    void OnShutdown() override;

private:
    const Clock& clock_;
    AdSettings settings_;
    RewardedVideoAd video_;
    std::vector<std::function<void()>> initCallbacks_;
    int initializations_ = 0;
};

}  // namespace engine
