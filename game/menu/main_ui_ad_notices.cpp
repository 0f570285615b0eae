// The two notices that tell how a rewarded video ended; the ad manager starts them by name.

#include "game/menu/main_ui.h"

namespace game {
namespace {

constexpr double kRewardNoticeDelay = 1;
constexpr double kAdNoticeSeconds = 1.3;

}  // namespace

engine::Routine MainUI::AdNotAvailableC() {
    AdNotAvailable->SetActive(true);
    NotificationS->Play();
    co_await engine::WaitForSeconds{kAdNoticeSeconds};
    AdNotAvailable->SetActive(false);
}

// The sound comes before the notice here, the other way round from the no-video notice.
engine::Routine MainUI::RewardedPopUpC() {
    co_await engine::WaitForSeconds{kRewardNoticeDelay};
    NotificationS->Play();
    RewardedPopUp->SetActive(true);
    co_await engine::WaitForSeconds{kAdNoticeSeconds};
    RewardedPopUp->SetActive(false);
}

}  // namespace game
