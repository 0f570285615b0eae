#include "game/promo/cp_icon_ad.h"

#include "engine/app/link_opener.h"
#include "game/promo/cross_promotion_manager.h"

namespace game {

void CPIconAd::Awake() {
    AdButton = GetComponent<engine::Button>();
    AdImage = GetComponent<engine::Image>();
    // Hidden, but the object stays active so that the wait routine runs.
    AdButton->SetEnabled(false);
    AdImage->SetEnabled(false);
}

void CPIconAd::Start() {
    StartRoutine(kCheckForIconAdCo);
}

engine::Routine CPIconAd::CheckForIconAdCo() {
    co_await engine::WaitUntil{[] { return CrossPromotionManager::Instance().IsIconAdReady(); }};
    CrossPromotionManager& manager = CrossPromotionManager::Instance();
    AdStoreLink = manager.GetIconAdStoreLink();
    // The sprite is the whole picture, pivot at its centre.
    AdImage->RuntimeSprite = manager.GetIconAdImage();
    AdButton->SetEnabled(true);
    AdImage->SetEnabled(true);
}

void CPIconAd::OnAdClick() {
    // The link is the feed's, outside input: the opener checks it and refuses what is not a store
    // or web page.
    (void)engine::LinkOpener::Open(AdStoreLink);
    Owner().SetActive(false);
}

void CPIconAd::Describe(engine::TypeInfo<CPIconAd>& t) {
    t.Field("AdButton", &CPIconAd::AdButton)
        .Field("AdImage", &CPIconAd::AdImage)
        .Field("AdStoreLink", &CPIconAd::AdStoreLink)
        .Method("OnAdClick", &CPIconAd::OnAdClick)
        .Routine(kCheckForIconAdCo, &CPIconAd::CheckForIconAdCo);
}

namespace {
const bool registered = engine::RegisterComponent<CPIconAd>("CPIconAd");
}

}  // namespace game
