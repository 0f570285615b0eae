#include "game/menu/main_ui.h"

namespace game {

void MainUI::Describe(engine::TypeInfo<MainUI>& t) {
    t.Static("TruckShowing", &TruckShowing)
        .Static("TrailerShowing", &TrailerShowing)
        .Static("TotalMoney", &TotalMoney)
        .Static("LevelToPlay", &LevelToPlay)
        .Static("WhichEnv", &WhichEnv)
        .Static("IsOffroadMode", &IsOffroadMode)
        .Static("TotalRewardOnComplete", &TotalRewardOnComplete)
        .Static("ISAd", &ISAd)
        .Static("ISLoadingMain", &ISLoadingMain);
}

namespace {
const bool registered = engine::RegisterComponent<MainUI>("MainUI");
}

}  // namespace game
