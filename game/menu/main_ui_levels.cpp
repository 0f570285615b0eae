// Level selection and the loading screen that leads into the driving scene.

#include <filesystem>
#include <string>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "engine/time/clock.h"
#include "engine/ui/translation.h"
#include "game/ads/ads_manager.h"
#include "game/menu/main_ui.h"
#include "game/state/garage.h"
#include "game/state/levels.h"

namespace game {
namespace {

constexpr double kBeforeCountingSeconds = 1;
constexpr int kCountStep = 2;
// Real seconds per pass, so the screen runs at the same pace whatever the game-time scale.
constexpr double kCountPassSeconds = 0.1;
// Fifty passes from an empty ring; the last one overshoots and the image keeps the amount at 1.
constexpr float kFillPerPass = 0.0201f;
constexpr double kAfterHandOverSeconds = 2;
constexpr double kLoadFailureNoticeSeconds = 4;

}  // namespace

void MainUI::OnSelectLevel(int whichLevel) {
    // A locked level stays silent: its lock mark is the only sign.
    if (!LevelOpen(Store(), WhichEnv == kModeOffroad, whichLevel)) return;
    LevelShowing = whichLevel;
    Level();
}

void MainUI::Level() {
    engine::Log::Write(std::to_string(LevelShowing));
    // The earlier pages chose the rest; the level completes the choice the driving scene reads.
    HandOver({.Mode = WhichEnv,
              .Level = LevelShowing,
              .Truck = TruckShowing,
              .Trailer = TrailerShowing,
              .Cargo = CurrentRun::Choice.Cargo,
              .Reward = TotalRewardOnComplete});
    // The parking page stays on: the loading screen covers it and takes every press meant for it.
    LevelSelectionPanel->SetActive(false);
    StartRoutine(kLoadingLvl);
}

engine::Routine MainUI::LoadingLvl() {
    Loading->SetActive(true);
    co_await engine::WaitForSeconds{kBeforeCountingSeconds};
    // The ring only shows progress; nothing is loaded until it is full. Pass n ends n tenths of a
    // second after counting began, so the frame on which a tenth ends does not push the later ones
    // back: fifty passes take five seconds, not fifty tenths and fifty part-frames.
    const double countingBegan = engine::Time::RealTime();
    int passes = 0;
    while (LoadingCircle->FillAmount() < 1) {
        CountL += kCountStep;
        CountT->Value = std::to_string(CountL);
        const double passEnds = countingBegan + ++passes * kCountPassSeconds;
        co_await engine::WaitForSecondsRealtime{passEnds - engine::Time::RealTime()};
        LoadingCircle->SetFillAmount(LoadingCircle->FillAmount() + kFillPerPass);
    }
    AdsManager::Instance().ShowInterstitial();
    co_await engine::WaitForSeconds{kAfterHandOverSeconds};
    // At the end of this frame; the menu, its controller and this routine end with it. A scene that
    // cannot be loaded leaves them all running, and this routine goes on in the next frame.
    engine::World::Current().LoadScene(kDrivingScene);
    co_await engine::NextFrame{};
    ShowLevelLoadFailure();
}

void MainUI::ShowLevelLoadFailure() {
    Loading->SetActive(false);
    LoadingCircle->SetFillAmount(0);
    CountL = 0;
    CountT->Value = std::to_string(CountL);
    (IsOffroadMode ? LevelSelectionPanel : LevelParkingSelectionPanel)->SetActive(true);
    // Its place in the game's folder (scenes/...) fits the notice; the log gives the whole path.
    std::string file = kDrivingScene;
    for (const engine::SceneEntry& scene : engine::World::Current().BuildList())
        if (scene.Name == kDrivingScene) {
            const std::filesystem::path path(scene.File);
            file = (path.parent_path().filename() / path.filename()).generic_string();
        }
    if (engine::GameObject* message = LevelLoadFailed->FindChild("Message"))
        if (auto* text = message->GetComponent<engine::Text>())
            text->Value = engine::Translation::Format("The level cannot be loaded\nfrom {}", file);
    StartRoutine(kLevelLoadFailedC);
}

engine::Routine MainUI::LevelLoadFailedC() {
    LevelLoadFailed->SetActive(true);
    NotificationS->Play();
    co_await engine::WaitForSeconds{kLoadFailureNoticeSeconds};
    LevelLoadFailed->SetActive(false);
}

}  // namespace game
