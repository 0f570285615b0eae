// Level end: completion pays and unlocks, failure and pause lead to their panels through the ad
// hand-over, and the panels' exits leave the scene.

#include <string>
#include <string_view>

#include "engine/app/link_opener.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "engine/time/clock.h"
#include "game/ads/ads_manager.h"
#include "game/drive/play_handler.h"
#include "game/state/levels.h"
#include "game/state/money.h"
#include "game/state/run_choice.h"
#include "game/state/settings_keys.h"

namespace game {
namespace {

// The scene goes on at a hundredth of its speed behind the level-end panels.
constexpr float kEndedTimeScale = 0.01f;
constexpr int kPausePanel = 1;
constexpr int kGameOverPanel = 2;
// Every wait of the level end is in real seconds, so it keeps its length while the game is slowed.
constexpr double kPanelStepSeconds = 1;

engine::WaitUntil AdHandedOver() {
    AdsManager::Instance().ShowInterstitial();
    return engine::WaitUntil{[] { return AdsManager::Instance().MoveOnAfterAd(); }};
}

}  // namespace

void PlayHandler::OnLevelComplete() {
    ParkingImage->SetActive(false);
    engine::Time::SetTimeScale(kEndedTimeScale);
    if (LevelCompleteSfx) LevelCompleteSfx->Play();
    RewardTextOnComplete->Value = std::to_string(CurrentRun::Choice.Reward);
    PlayerMoney::Total = AddMoney(PlayerMoney::Total, CurrentRun::Choice.Reward);
    engine::World::Current().Store().SetInt(keys::TotalMoney, PlayerMoney::Total);
    StartRoutine(kLoadingAdOnComplete);
    AdvanceProgress();
}

// Only the highest open level moves the progress on; replaying an earlier one pays and no more.
void PlayHandler::AdvanceProgress() {
    if (leveltoplay == kLevelsPerMode) {
        NextLevelButton->SetActive(false);
        return;
    }
    const std::string_view key = ProgressKey(CurrentRun::Choice.Mode == kModeOffroad);
    engine::SettingsStore& store = engine::World::Current().Store();
    const int completed = store.GetInt(key);
    if (completed == leveltoplay - 1) store.SetInt(key, completed + 1);
}

engine::Routine PlayHandler::LoadingAdOnComplete() {
    DragPanel->SetActive(false);
    ScreenButtons->SetActive(false);
    co_await engine::WaitForSecondsRealtime{kPanelStepSeconds};
    co_await AdHandedOver();
    co_await engine::WaitForSecondsRealtime{kPanelStepSeconds};
    ParkingLevelCompletedanel->SetActive(true);
    DashBoardCanvas->SetActive(false);
}

engine::Routine PlayHandler::OnGameOverCo(float wait) {
    // The overlay is up once failure handling has begun: a level fails once.
    if (OverPanel->ActiveInHierarchy()) co_return;
    WhichPanelNo = kGameOverPanel;
    OverPanel->SetActive(true);
    WaitPanelOver->SetActive(true);
    GameOverSfx->Play();
    ScreenButtons->SetActive(false);
    // The game keeps its speed here, so the player sees the crash play out.
    co_await engine::WaitForSecondsRealtime{wait};
    engine::Time::SetTimeScale(kEndedTimeScale);
    ParkingImage->SetActive(false);
    WaitPanelOver->SetActive(false);
    DragPanel->SetActive(false);
    StartRoutine(kLoadingAdC);
}

engine::Routine PlayHandler::LoadingAdC() {
    DragPanel->SetActive(false);
    ScreenButtons->SetActive(false);
    co_await engine::WaitForSecondsRealtime{kPanelStepSeconds};
    DashBoardCanvas->SetActive(false);
    co_await AdHandedOver();
    co_await engine::WaitForSecondsRealtime{kPanelStepSeconds};
    if (WhichPanelNo == kPausePanel)
        PausePanel->SetActive(true);
    else if (WhichPanelNo == kGameOverPanel)
        GameOverPanel->SetActive(true);
}

engine::Routine PlayHandler::Oncomplt(float /*wait*/) {
    WaitPanel->SetActive(true);
    co_await engine::WaitForSecondsRealtime{kPanelStepSeconds};
    WaitPanel->SetActive(false);
}

// The level the completion unlocked is chosen in the menu, so next and home both lead there.
void PlayHandler::OnNext() {
    engine::World::Current().LoadScene(kMenuScene);
}

void PlayHandler::OnHome() {
    engine::World::Current().LoadScene(kMenuScene);
}

// The game state is unchanged, so the same level, truck, trailer, cargo and reward come back.
void PlayHandler::OnRestart() {
    engine::World::Current().LoadScene(kDrivingScene);
}

void PlayHandler::RateUs() {
    engine::LinkOpener::Open(RateUsLink);
}

void PlayHandler::MoreGames() {
    engine::LinkOpener::Open(MoreGamesLink);
}

}  // namespace game
