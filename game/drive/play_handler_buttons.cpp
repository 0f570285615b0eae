// The in-play buttons: pause, horn, the tutorial picture, the control scheme and the camera button.

#include <string>

#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "engine/time/clock.h"
#include "game/drive/play_handler.h"
#include "game/state/run_choice.h"
#include "game/state/settings_keys.h"

namespace game {
namespace {

constexpr float kPausedTimeScale = 0.0001f;
constexpr int kPausePanel = 1;

}  // namespace

void PlayHandler::OnPlayUiButtons(const std::string& WhichButton) {
    if (WhichButton == "OnPauseClick")
        OnPauseClick();
    else if (WhichButton == "OnHorn")
        HornMusic->Play();
    else if (WhichButton == "OnTutorialClick")
        OnTutorialClick();
    else if (WhichButton == "ChangeControl")
        ChangeControl();
    else if (WhichButton == "CameraCounter")
        CameraCounter();
}

void PlayHandler::OnPauseClick() {
    // Not 0: the world keeps moving at a ten-thousandth of its speed behind the panel.
    engine::Time::SetTimeScale(kPausedTimeScale);
    WhichPanelNo = kPausePanel;
    StartRoutine(kLoadingAdC);
}

void PlayHandler::OnTutorialClick() {
    engine::World::Current().Store().SetInt(keys::Tutorial, 1);
    TutorialImg->SetActive(false);
}

// Decides by the last choice alone, not by which controls show: a restarted scene shows its own
// layout while the choice lives on.
void PlayHandler::ChangeControl() {
    WhichControl = true;
    if (IsSteering) {
        ArrowsControl->SetActive(false);
        SteeringControl->SetActive(true);
        IsSteering = false;
        SteerB->SetActive(false);
        ArrowB->SetActive(true);
        return;
    }
    ArrowsControl->SetActive(true);
    SteeringControl->SetActive(false);
    ArrowB->SetActive(false);
    SteerB->SetActive(true);
    IsSteering = true;
}

void PlayHandler::CameraCounter() {
    const int step = cameracount;
    cameracount = step + 1;
    switch (step) {
        case 0:
            // The driver's view has a speed readout of its own (CabReadout) while the dashboard is away.
            DashBoardCanvas->SetActive(false);
            SetInteriors(true);
            break;
        case 1:
            DashBoardCanvas->SetActive(true);
            SetInteriors(false);
            break;
        case 2:
            cameracount = 0;
            SetInteriors(false);
            break;
        default:
            break;
    }
}

// The cab interiors and the active truck's first child go on and off together.
void PlayHandler::SetInteriors(bool on) {
    AdvanceTruckInterior->SetActive(on);
    RedTruckInterior->SetActive(on);
    const int truck = CurrentRun::Choice.Truck;
    if (truck < 0 || truck >= static_cast<int>(TruckLevels.size())) return;
    if (engine::GameObject* first = TruckLevels[static_cast<size_t>(truck)]->GetChild(0))
        first->SetActive(on);
}

void PlayHandler::OnResume() {
    engine::Time::SetTimeScale(1);
    ScreenButtons->SetActive(true);
    DashBoardCanvas->SetActive(true);
    PausePanel->SetActive(false);
    DragPanel->SetActive(true);
}

void PlayHandler::OnButtonSound() {
    ButtonSound->Play();
}

}  // namespace game
