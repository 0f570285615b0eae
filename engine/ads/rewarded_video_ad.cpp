/*
 * Turns calls on the ad into outcomes queued with a due time on the real-time clock, and later
 * raises them as events. Showing and closing change the state at once, while their events wait for
 * Deliver, which picks out what is due and hands it to Raise. A load changes the state only on
 * delivery, so Show refuses until the loaded outcome has been raised.
 */
#include "engine/ads/rewarded_video_ad.h"

#include <utility>

#include "engine/time/clock.h"

namespace engine {
namespace {

// Sums of frame steps such as 30 x (1/60) must not fall a hair short of a 0.5 s delay.
constexpr double kTimeTolerance = 1e-9;

}  // namespace

void RewardedVideoAd::LoadAd(const AdRequest& request, std::string_view adUnitId) {
    ++loadsRequested_;
    lastRequest_ = request;
    lastAdUnitId_ = std::string(adUnitId);
    // A negative delay counts as zero, which makes the outcome due at the next delivery.
    const double delay = settings_.LoadDelay > 0 ? settings_.LoadDelay : 0;
    if (adUnitId.empty()) {
        Queue(Outcome::FailedToLoad, delay, "Invalid ad unit id");
        return;
    }
    if (!settings_.Fill) {
        Queue(Outcome::FailedToLoad, delay, "No fill");
        return;
    }
    Queue(Outcome::Loaded, delay);
}

bool RewardedVideoAd::Show() {
    if (!loaded_ || showing_) return false;
    // Each load serves one showing. A further load may finish while this video is up, but Show
    // still refuses until the video ends.
    loaded_ = false;
    showing_ = true;
    Queue(Outcome::Opening);
    Queue(Outcome::Started);
    return true;
}

bool RewardedVideoAd::Watch() {
    if (!showing_) return false;
    // Drops before the closed event is raised, so a second Watch or Close returns false and cannot
    // queue another closing.
    showing_ = false;
    Queue(Outcome::Rewarded);
    Queue(Outcome::Closed);
    return true;
}

bool RewardedVideoAd::Close() {
    if (!showing_) return false;
    showing_ = false;
    Queue(Outcome::Closed);
    return true;
}

bool RewardedVideoAd::LeaveApplication() {
    if (!showing_) return false;
    Queue(Outcome::LeftApplication);
    return true;
}

void RewardedVideoAd::Queue(Outcome what, double delay, std::string message) {
    pending_.push_back({clock_.RealTime() + delay, what, std::move(message)});
}

void RewardedVideoAd::Deliver(double realTime) {
    if (pending_.empty()) return;
    // Due events move out first: a handler may queue more (a reward asks for the next load), and
    // those wait for a later frame.
    due_.clear();
    // Compacts the list in place, keeping its order. With three entries and only the second due,
    // the first stays, the third moves to index 1 and the list shrinks to two.
    size_t kept = 0;
    for (size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i].Due <= realTime + kTimeTolerance)
            due_.push_back(std::move(pending_[i]));
        else if (kept++ != i)
            pending_[kept - 1] = std::move(pending_[i]);
    }
    pending_.resize(kept);
    // By index: a handler that ends the run resets this object and empties the list.
    for (size_t i = 0; i < due_.size(); ++i)
        Raise(due_[i]);
    due_.clear();
}

void RewardedVideoAd::Raise(const Pending& event) {
    switch (event.What) {
        case Outcome::Loaded:
            // Set before the handlers run, so one of them can call Show straight away.
            loaded_ = true;
            OnAdLoaded.Raise(*this, {});
            return;
        case Outcome::FailedToLoad:
            OnAdFailedToLoad.Raise(*this, {event.Message});
            return;
        case Outcome::Opening:
            OnAdOpening.Raise(*this, {});
            return;
        case Outcome::Started:
            OnAdStarted.Raise(*this, {});
            return;
        case Outcome::Rewarded:
            // The payout is read now, not when Watch queued the event.
            OnAdRewarded.Raise(*this, settings_.Payout);
            return;
        case Outcome::Closed:
            OnAdClosed.Raise(*this, {});
            return;
        case Outcome::LeftApplication:
            OnAdLeavingApplication.Raise(*this, {});
            return;
    }
}

void RewardedVideoAd::Reset() {
    OnAdLoaded.Clear();
    OnAdFailedToLoad.Clear();
    OnAdOpening.Clear();
    OnAdStarted.Clear();
    OnAdRewarded.Clear();
    OnAdClosed.Clear();
    OnAdLeavingApplication.Clear();
    // A load still under way is dropped too, so its outcome cannot reach the next run.
    pending_.clear();
    due_.clear();
    loaded_ = false;
    showing_ = false;
    loadsRequested_ = 0;
    lastRequest_.reset();
    lastAdUnitId_.clear();
}

}  // namespace engine
