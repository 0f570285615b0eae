#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/ad_event.h"
#include "engine/ads/ad_request.h"
#include "engine/core/ref.h"

namespace engine {

class Clock;

// How the stand-in ad network answers. Fill and delay are taken when a load is requested, so a
// change applies to the loads that follow it.
struct AdSettings {
    // Whether loads get a video; without fill they fail.
    bool Fill = true;
    // Real seconds from a load request to its outcome.
    double LoadDelay = 0.5;
    // What the rewarded event carries.
    Reward Payout{"Reward", 1};
};

// The run's single rewarded-video object. Loading runs in the background: its outcome (loaded or
// failed to load) arrives as an event after the load delay. Every event, those of showing included,
// is raised from the ad service's step at the start of a frame, never from inside the call that
// caused it, so handlers always run on the main loop in a known place.
//
// A shown video takes the loaded one and stays up until the player watches it to the end (rewarded,
// then closed) or closes it early (closed). Headless, Watch() and Close() stand for the player.
class RewardedVideoAd : public Tracked {
public:
    RewardedVideoAd(const Clock& clock, const AdSettings& settings) : clock_(clock), settings_(settings) {}
    RewardedVideoAd(const RewardedVideoAd&) = delete;
    RewardedVideoAd& operator=(const RewardedVideoAd&) = delete;

    AdEvent<AdEventArgs> OnAdLoaded{"OnAdLoaded"};
    AdEvent<AdFailedToLoadEventArgs> OnAdFailedToLoad{"OnAdFailedToLoad"};
    AdEvent<AdEventArgs> OnAdOpening{"OnAdOpening"};
    AdEvent<AdEventArgs> OnAdStarted{"OnAdStarted"};
    AdEvent<Reward> OnAdRewarded{"OnAdRewarded"};
    AdEvent<AdEventArgs> OnAdClosed{"OnAdClosed"};
    AdEvent<AdEventArgs> OnAdLeavingApplication{"OnAdLeavingApplication"};

    // Each call is a load of its own; an empty ad-unit id fails after the delay like a load
    // without fill.
    void LoadAd(const AdRequest& request, std::string_view adUnitId);
    // A video can be shown now.
    [[nodiscard]] bool IsLoaded() const noexcept { return loaded_; }
    // Shows the loaded video; false (and nothing happens) when none is loaded or one is showing.
    bool Show();
    [[nodiscard]] bool IsShowing() const noexcept { return showing_; }

    // The player's side of a showing video; false when none is showing.
    bool Watch();
    bool Close();
    // The player taps the video and leaves the app for the advertiser's page; the video stays up.
    bool LeaveApplication();

    // What tests look at: loads requested in this run, and the last one's request and ad-unit id.
    [[nodiscard]] int LoadsRequested() const noexcept { return loadsRequested_; }
    [[nodiscard]] const std::optional<AdRequest>& LastRequest() const noexcept { return lastRequest_; }
    [[nodiscard]] const std::string& LastAdUnitId() const noexcept { return lastAdUnitId_; }

    // Raises the events that are due at this real time, in the order they were caused.
    void Deliver(double realTime);
    // Back to how a new run finds it: nothing loaded or showing, nothing pending, no handlers.
    void Reset();

private:
    enum class Outcome { Loaded, FailedToLoad, Opening, Started, Rewarded, Closed, LeftApplication };
    struct Pending {
        double Due = 0;
        Outcome What = Outcome::Loaded;
        std::string Message;
    };

    void Queue(Outcome what, double delay = 0, std::string message = {});
    void Raise(const Pending& event);

    const Clock& clock_;
    const AdSettings& settings_;
    std::vector<Pending> pending_;
    std::vector<Pending> due_;
    bool loaded_ = false;
    bool showing_ = false;
    int loadsRequested_ = 0;
    std::optional<AdRequest> lastRequest_;
    std::string lastAdUnitId_;
};

}  // namespace engine
