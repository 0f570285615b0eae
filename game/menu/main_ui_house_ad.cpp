// MainUI: the house-ad offer of the main play button.

#include "game/menu/main_ui.h"
#include "game/promo/cp_pop_up_ad.h"

namespace game {
namespace {

constexpr double kHouseAdOfferDelay = 1;

}  // namespace

void MainUI::OfferHouseAd() {
    // ISAd stays up until the driving scene is next created, so walking back to the main page and
    // pressing play again offers nothing more in this visit.
    if (ISAd) return;
    Invoke("OnCrossPermotionAd", kHouseAdOfferDelay);
    ISAd = true;
}

void MainUI::OnCrossPermotionAd() {
    // One try: a picture that arrives later waits for the next visit of the menu.
    if (cppopUpAd->IsAdLoaded) cppopUpAd->OpenPopUpAd();
}

}  // namespace game
