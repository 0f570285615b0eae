#pragma once

namespace game {

// What the ad manager tells the screen that offered the rewarded video, so that the manager need
// not know which screen that is: a component of the scene implements it, and the first one active
// hears the outcome. Nobody listening is fine; the reward is paid either way.
class AdOutcomeListener {
public:
    // The view was watched to the end and its reward added to the balance.
    virtual void OnRewardPaid() = 0;
    // No video could be shown.
    virtual void OnAdNotAvailable() = 0;

protected:
    ~AdOutcomeListener() = default;
};

}  // namespace game
