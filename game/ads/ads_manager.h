#pragma once

#include <string>

#include "engine/ads/ad_request.h"
#include "engine/ads/rewarded_video_ad.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "engine/routine/routine.h"

namespace game {

// The game's one way to the ad service, alive for the whole run: keeps a rewarded video loaded,
// shows it when the player asks and pays for a completed view, and performs the ad hand-over that
// level transitions wait for. The menu scene carries it; a copy brought by a later load of that
// scene removes itself before touching anything.
class AdsManager : public engine::Component {
public:
    // The names its routines are registered and started by, written once.
    static constexpr const char* kRewardedVideoAdHandler = "RewardedVideoAdHandler";

    static constexpr int kRewardMoney = 200;
    static constexpr int kShowTries = 2;
    static constexpr double kTryWaitSeconds = 1.0;

    std::string RewardedVideoId;
    engine::Ref<engine::RewardedVideoAd> rewardBasedVideo;
    // Warns that an ad may appear; the hand-over hides it. A child of the manager, so that it
    // survives with it into every scene.
    engine::Ref<engine::GameObject> AdMayAppearPanel;
    bool IsMoveOn = false;

    // The single manager; one is made on a new object "AdsManager" when none is alive.
    static AdsManager& Instance();

    void Awake() override;

    // The menu's watch-ad button.
    void ShowRewardedVideoAd();
    engine::Routine RewardedVideoAdHandler();

    // The ad hand-over: no interstitial is shown, so the caller may go on at once.
    void ShowInterstitial();
    void AfterAd();
    [[nodiscard]] bool MoveOnAfterAd() const noexcept { return IsMoveOn; }

    void HandleRewardBasedVideoLoaded(engine::RewardedVideoAd& sender, const engine::AdEventArgs& args);
    void HandleRewardBasedVideoFailedToLoad(engine::RewardedVideoAd& sender,
                                            const engine::AdFailedToLoadEventArgs& args);
    void HandleRewardBasedVideoOpened(engine::RewardedVideoAd& sender, const engine::AdEventArgs& args);
    void HandleRewardBasedVideoStarted(engine::RewardedVideoAd& sender, const engine::AdEventArgs& args);
    void HandleRewardBasedVideoRewarded(engine::RewardedVideoAd& sender, const engine::Reward& reward);
    void HandleRewardBasedVideoClosed(engine::RewardedVideoAd& sender, const engine::AdEventArgs& args);
    void HandleRewardBasedVideoLeftApplication(engine::RewardedVideoAd& sender,
                                               const engine::AdEventArgs& args);

    static void Describe(engine::TypeInfo<AdsManager>& t);

private:
    void SubscribeHandlers();
    void RequestRewardBasedVideo();
    [[nodiscard]] engine::AdRequest CreateAdRequest() const;
    void RewardedVideoAdResult(bool result);

    static inline engine::Ref<AdsManager> instance;
};

}  // namespace game
