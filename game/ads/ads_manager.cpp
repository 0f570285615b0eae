#include "game/ads/ads_manager.h"

#include "engine/ads/ad_service.h"
#include "engine/app/platform.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "engine/time/clock.h"
#include "game/ads/ad_outcome_listener.h"
#include "game/state/money.h"
#include "game/state/settings_keys.h"

namespace game {
namespace {

// The consent value that allows personalised ads; any other value asks for non-personalised ones.
constexpr std::string_view kShowRelevant = "ShowRelevant";
constexpr engine::Date kPersonalisedBirthday{1985, 1, 1};

}  // namespace

AdsManager& AdsManager::Instance() {
    if (AdsManager* alive = instance.Get()) return *alive;
    engine::GameObject* object = engine::World::Current().CreateObject("AdsManager");
    // Its creation step runs inside AddComponent and makes it the instance.
    return *object->AddComponent<AdsManager>();
}

void AdsManager::Awake() {
    if (instance && instance != this) {
        engine::Destroy(&Owner());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&Owner());
    engine::SettingsStore& store = engine::World::Current().Store();
    if (!store.HasKey(keys::Gdpr)) store.SetString(keys::Gdpr, kShowRelevant);
    engine::AdService& ads = engine::Platform::Current().Ads();
    ads.Initialize([] {});
    rewardBasedVideo = &ads.RewardedVideo();
    SubscribeHandlers();
    RequestRewardBasedVideo();
}

void AdsManager::SubscribeHandlers() {
    // The video outlives any manager: each handler belongs to this one, so it goes quiet once the
    // manager is gone and a failure in it names the manager.
    engine::Ref<AdsManager> self(this);
    auto bind = [self](auto handler) {
        return [self, handler](engine::RewardedVideoAd& sender, const auto& args) {
            if (AdsManager* manager = self.Get()) (manager->*handler)(sender, args);
        };
    };
    engine::RewardedVideoAd& video = *rewardBasedVideo;
    video.OnAdLoaded.Subscribe(*this, bind(&AdsManager::HandleRewardBasedVideoLoaded));
    video.OnAdFailedToLoad.Subscribe(*this, bind(&AdsManager::HandleRewardBasedVideoFailedToLoad));
    video.OnAdOpening.Subscribe(*this, bind(&AdsManager::HandleRewardBasedVideoOpened));
    video.OnAdStarted.Subscribe(*this, bind(&AdsManager::HandleRewardBasedVideoStarted));
    video.OnAdRewarded.Subscribe(*this, bind(&AdsManager::HandleRewardBasedVideoRewarded));
    video.OnAdClosed.Subscribe(*this, bind(&AdsManager::HandleRewardBasedVideoClosed));
    video.OnAdLeavingApplication.Subscribe(*this, bind(&AdsManager::HandleRewardBasedVideoLeftApplication));
}

void AdsManager::RequestRewardBasedVideo() {
    rewardBasedVideo->LoadAd(CreateAdRequest(), RewardedVideoId);
}

engine::AdRequest AdsManager::CreateAdRequest() const {
    const std::string consent = engine::World::Current().Store().GetString(keys::Gdpr);
    engine::AdRequest::Builder builder;
    if (consent == kShowRelevant) {
        return builder.SetBirthday(kPersonalisedBirthday)
            .TagForChildDirectedTreatment(false)
            .AddExtra("max_ad_content_rating", "MA")
            .Build();
    }
    return builder.AddExtra("npa", "1").Build();
}

void AdsManager::ShowRewardedVideoAd() {
    StartRoutine(kRewardedVideoAdHandler);
}

engine::Routine AdsManager::RewardedVideoAdHandler() {
    bool isgoneforad = false;
    int i = 0;
    // Real seconds: the button also works while the game-time scale is low. Look n is due n whole
    // seconds after the press, so that the frame on which the first wait ends does not push the
    // second look later: the looks come 1 s and 2 s after the press, not 2 s and a frame.
    const double pressed = engine::Time::RealTime();
    do {
        const double due = pressed + (i + 1) * kTryWaitSeconds;
        co_await engine::WaitForSecondsRealtime{due - engine::Time::RealTime()};
        if (rewardBasedVideo->IsLoaded()) {
            isgoneforad = true;
            rewardBasedVideo->Show();
            co_return;
        }
        RequestRewardBasedVideo();
        ++i;
    } while (i < kShowTries);
    // The outcome of a shown video comes only through the reward event, never from here.
    if (!isgoneforad) RewardedVideoAdResult(false);
}

void AdsManager::RewardedVideoAdResult(bool result) {
    AdOutcomeListener* listener = engine::FindObjectOfType<AdOutcomeListener>();
    if (result) {
        // Paid whether or not the menu is there to say so.
        PlayerMoney::Total = AddMoney(PlayerMoney::Total, kRewardMoney);
        // Stored at once: a reward that arrives after a level has loaded would otherwise be lost
        // when the menu reads the balance back from the store.
        engine::World::Current().Store().SetInt(keys::TotalMoney, PlayerMoney::Total);
        if (listener) listener->OnRewardPaid();
        return;
    }
    if (listener) listener->OnAdNotAvailable();
}

void AdsManager::ShowInterstitial() {
    AfterAd();
}

void AdsManager::AfterAd() {
    if (AdMayAppearPanel) AdMayAppearPanel->SetActive(false);
    IsMoveOn = true;
}

void AdsManager::HandleRewardBasedVideoRewarded(engine::RewardedVideoAd&, const engine::Reward&) {
    // The reward's own type and amount are the ad network's; the game always pays the same.
    RewardedVideoAdResult(true);
    RequestRewardBasedVideo();
}

void AdsManager::HandleRewardBasedVideoLoaded(engine::RewardedVideoAd&, const engine::AdEventArgs&) {}
void AdsManager::HandleRewardBasedVideoFailedToLoad(engine::RewardedVideoAd&,
                                                    const engine::AdFailedToLoadEventArgs&) {}
void AdsManager::HandleRewardBasedVideoOpened(engine::RewardedVideoAd&, const engine::AdEventArgs&) {}
void AdsManager::HandleRewardBasedVideoStarted(engine::RewardedVideoAd&, const engine::AdEventArgs&) {}
void AdsManager::HandleRewardBasedVideoClosed(engine::RewardedVideoAd&, const engine::AdEventArgs&) {}
void AdsManager::HandleRewardBasedVideoLeftApplication(engine::RewardedVideoAd&, const engine::AdEventArgs&) {
}

void AdsManager::Describe(engine::TypeInfo<AdsManager>& t) {
    t.Field("RewardedVideoId", &AdsManager::RewardedVideoId)
        .Field("AdMayAppearPanel", &AdsManager::AdMayAppearPanel)
        .Field("IsMoveOn", &AdsManager::IsMoveOn)
        .Static("instance", &instance)
        .Method("ShowRewardedVideoAd", &AdsManager::ShowRewardedVideoAd)
        .Method("ShowInterstitial", &AdsManager::ShowInterstitial)
        .Method("AfterAd", &AdsManager::AfterAd)
        .Method("MoveOnAfterAd", &AdsManager::MoveOnAfterAd)
        .Method("RequestRewardBasedVideo", &AdsManager::RequestRewardBasedVideo)
        .Method("CreateAdRequest", &AdsManager::CreateAdRequest)
        .Routine(kRewardedVideoAdHandler, &AdsManager::RewardedVideoAdHandler);
    // A script calls a handler as the run's video would raise its event, with empty event data.
    t.Method("HandleRewardBasedVideoLoaded",
             [](AdsManager& m) { m.HandleRewardBasedVideoLoaded(*m.rewardBasedVideo, {}); })
        .Method("HandleRewardBasedVideoFailedToLoad",
                [](AdsManager& m) { m.HandleRewardBasedVideoFailedToLoad(*m.rewardBasedVideo, {}); })
        .Method("HandleRewardBasedVideoOpened",
                [](AdsManager& m) { m.HandleRewardBasedVideoOpened(*m.rewardBasedVideo, {}); })
        .Method("HandleRewardBasedVideoStarted",
                [](AdsManager& m) { m.HandleRewardBasedVideoStarted(*m.rewardBasedVideo, {}); })
        .Method("HandleRewardBasedVideoRewarded",
                [](AdsManager& m) { m.HandleRewardBasedVideoRewarded(*m.rewardBasedVideo, {}); })
        .Method("HandleRewardBasedVideoClosed",
                [](AdsManager& m) { m.HandleRewardBasedVideoClosed(*m.rewardBasedVideo, {}); })
        .Method("HandleRewardBasedVideoLeftApplication",
                [](AdsManager& m) { m.HandleRewardBasedVideoLeftApplication(*m.rewardBasedVideo, {}); });
}

namespace {
const bool registered = engine::RegisterComponent<AdsManager>("AdsManager");
}

}  // namespace game
