#include "game/promo/cp_pop_up_ad.h"

#include <cstdio>

#include "engine/app/link_opener.h"
#include "engine/time/clock.h"
#include "game/promo/cross_promotion_manager.h"

namespace game {
namespace {

constexpr double kCountDownStepSeconds = 1.0;

}  // namespace

void CPPopUpAd::Awake() {
    BgImage->SetEnabled(false);
    AdHolder->SetActive(false);
}

void CPPopUpAd::Start() {
    StartRoutine(kCheckForPopUpAdCo);
}

engine::Routine CPPopUpAd::CheckForPopUpAdCo() {
    co_await engine::WaitUntil{[] { return CrossPromotionManager::Instance().IsPopUpAdReady(); }};
    CrossPromotionManager& manager = CrossPromotionManager::Instance();
    AdStoreLink = manager.GetPopUpAdStoreLink();
    // The sprite is the whole picture, pivot at its centre.
    AdImage->RuntimeSprite = manager.GetPopUpAdImage();
    IsAdLoaded = true;
}

void CPPopUpAd::OpenPopUpAd() {
    if (IsWaitForCountDownToCloseAd) {
        StartRoutine(kCountDownCo);
    } else {
        ShowCloseControl();
    }
    BgImage->SetEnabled(true);
    AdHolder->SetActive(true);
}

engine::Routine CPPopUpAd::CountDownCo() {
    CloseIcon->SetActive(false);
    CountDownText->SetActive(true);
    // Real time: the player's wait is the same whatever the game-time scale. Step n is due n whole
    // seconds after the opening, so that the frame on which each second ends does not push the
    // next ones later: the close control frees itself 3 s after the opening, not 3 s and 3 frames.
    const double opened = engine::Time::RealTime();
    int steps = 0;
    while (CountDownTime > 0) {
        if (auto* text = CountDownText->GetComponent<engine::Text>())
            text->Value = FormatSeconds(CountDownTime);
        CountDownTime -= 1;
        const double due = opened + ++steps * kCountDownStepSeconds;
        co_await engine::WaitForSecondsRealtime{due - engine::Time::RealTime()};
    }
    ShowCloseControl();
}

void CPPopUpAd::ShowCloseControl() {
    IsClickableNow = true;
    CloseIcon->SetActive(true);
    CountDownText->SetActive(false);
}

void CPPopUpAd::OnAdClick() {
    // The link is the feed's, outside input: the opener checks it and refuses what is not a store
    // or web page.
    (void)engine::LinkOpener::Open(AdStoreLink);
    Hide();
}

void CPPopUpAd::OnAdClose() {
    if (IsClickableNow) Hide();
}

void CPPopUpAd::Hide() {
    BgImage->SetEnabled(false);
    AdHolder->SetActive(false);
}

std::string CPPopUpAd::FormatSeconds(float seconds) {
    char buffer[32];
    // %g writes the locale's decimal separator and drops trailing zeros.
    const int length = std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(seconds));
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

void CPPopUpAd::Describe(engine::TypeInfo<CPPopUpAd>& t) {
    t.Field("BgImage", &CPPopUpAd::BgImage)
        .Field("AdHolder", &CPPopUpAd::AdHolder)
        .Field("AdImage", &CPPopUpAd::AdImage)
        .Field("AdStoreLink", &CPPopUpAd::AdStoreLink)
        .Field("IsWaitForCountDownToCloseAd", &CPPopUpAd::IsWaitForCountDownToCloseAd)
        .Field("CountDownTime", &CPPopUpAd::CountDownTime)
        .Field("CloseIcon", &CPPopUpAd::CloseIcon)
        .Field("CountDownText", &CPPopUpAd::CountDownText)
        .Field("IsClickableNow", &CPPopUpAd::IsClickableNow)
        .Field("IsAdLoaded", &CPPopUpAd::IsAdLoaded)
        .Method("OpenPopUpAd", &CPPopUpAd::OpenPopUpAd)
        .Method("OnAdClick", &CPPopUpAd::OnAdClick)
        .Method("OnAdClose", &CPPopUpAd::OnAdClose)
        .Routine(kCheckForPopUpAdCo, &CPPopUpAd::CheckForPopUpAdCo)
        .Routine(kCountDownCo, &CPPopUpAd::CountDownCo);
}

namespace {
const bool registered = engine::RegisterComponent<CPPopUpAd>("CPPopUpAd");
}

}  // namespace game
