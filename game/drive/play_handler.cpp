/*
 * Builds the driving scene from CurrentRun::Choice and the stored settings. Awake puts the
 * environment, level, trailer, light and truck in place; Start then works on those objects: it
 * registers the truck as the player's vehicle, seats the cab interiors in it and looks up the
 * cargo carrier. A routine begun in Start brings up the on-screen controls after a delay. List
 * lookups go through At, so a choice the scene has no entry for is skipped.
 */
#include "game/drive/play_handler.h"

#include <string>

#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "engine/time/clock.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_vehicle.h"
#include "game/play/cargo_carrier.h"
#include "game/state/levels.h"
#include "game/state/run_choice.h"
#include "game/state/settings_keys.h"
#include "game/state/trucks.h"

namespace game {
namespace {

constexpr float kDayIntensity = 1.0f;
constexpr float kNightIntensity = 0.2f;

// Both are real seconds and run one after the other: the controls appear at 2, and the hitch hint
// goes at 2 + 4 = 6.
constexpr double kBeforeControlsSeconds = 2;
constexpr double kHitchHintSeconds = 4;

engine::SettingsStore& Store() {
    return engine::World::Current().Store();
}

// Null for an index outside the list: with three entries, 0 to 2 give an element, -1 and 3 give
// null. The pointer goes into the list itself, so it holds only while the list is unchanged.
template <class T>
const T* At(const std::vector<T>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<size_t>(index)];
}

// Leaves the list's other objects as they are: the scene has to hold them switched off for just
// one to show.
void SwitchOn(const std::vector<engine::Ref<engine::GameObject>>& objects, int index) {
    if (const auto* object = At(objects, index)) (*object)->SetActive(true);
}

}  // namespace

void PlayHandler::Awake() {
    // The key's presence alone hides the tutorial, whatever value is stored under it.
    if (Store().HasKey(keys::Tutorial)) TutorialImg->SetActive(false);
    // Has to come before BuildEnvironment, which picks the level from this field and not from the
    // choice.
    leveltoplay = CurrentRun::Choice.Level;
    CurrentRun::HouseAdOffered = false;
    BuildEnvironment();
    // A truck that takes no trailer leaves them all as the scene has them, even if the choice
    // still names one.
    if (!TakesNoTrailer(CurrentRun::Choice.Truck)) SwitchOn(Trailers, CurrentRun::Choice.Trailer);
    ApplyQuality();
    engine::RenderSettings::Fog = Store().GetInt(keys::Fog) == 1;
    ApplyLook();
    SwitchOn(TruckLevels, CurrentRun::Choice.Truck);
    // A scene reloaded from a paused or finished level starts at normal speed.
    engine::Time::SetTimeScale(1);
}

void PlayHandler::Start() {
    StartRoutine(CouroutineHandling("StratScene"), kCouroutineHandling);
    RegisterTruck();
    SeatInteriors();
    // Looked up only after Awake has switched the chosen trailer on. With no carrier found, the
    // cast of null gives null and TH stays empty.
    TH = dynamic_cast<engine::Component*>(engine::FindObjectOfType<CargoCarrier>());
}

// Off-road levels wait in the scene, switched off; parking levels are always made as copies.
// A level number the scene has no level for builds the environment alone.
void PlayHandler::BuildEnvironment() {
    // Level numbers start at 1 and the lists at 0: level 3 takes entry 2, and level 0 becomes -1,
    // which At turns down.
    const int index = leveltoplay - 1;
    if (CurrentRun::Choice.Offroad) {
        engine::Instantiate(Offroad);
        SwitchOn(Levels, index);
        return;
    }
    engine::Instantiate(ParkingEnv);
    if (const auto* level = At(ParkingLevels, index)) engine::Instantiate(*level);
}

void PlayHandler::ApplyQuality() {
    // Platform levels of the menu's fast, normal and awesome; other stored values change nothing.
    const int quality = Store().HasKey(keys::QualitySetting) ? Store().GetInt(keys::QualitySetting) : 1;
    // A missing key has become 1 by here, so an unset quality is handled like a stored 1.
    if (const auto level = QualityLevel(quality)) engine::RenderSettings::SetQualityLevel(*level);
}

void PlayHandler::ApplyLook() {
    // A stored 1 under the Day key means night; other values give the day's light, skybox and
    // ambient colour.
    const bool night = Store().GetInt(keys::Day) == 1;
    if (auto* light = DirecLight->GetComponent<engine::Light>())
        light->Intensity = night ? kNightIntensity : kDayIntensity;
    engine::RenderSettings::Skybox = night ? SkyboxNight : SkyboxDay;
    engine::RenderSettings::AmbientLight = night ? Night : Day;
}

void PlayHandler::RegisterTruck() {
    // Comes before the early returns, so a vehicle registered earlier does not stay current when
    // the choice has no truck or the truck no controller.
    engine::PlayerVehicle::Deregister();
    const auto* truck = At(TruckLevels, CurrentRun::Choice.Truck);
    if (!truck) return;
    if (auto* car = (*truck)->GetComponent<engine::CarController>()) engine::PlayerVehicle::Register(*car);
}

// The shared cab interiors wait at the scene's origin, laid out from a driver's eyes; they ride in
// the driver's view of the truck being driven (its first child, at the eyes of its own cab), so
// the view shows them in place in every cab wherever it goes. Their colliders are none, so the
// truck's body stays as it was.
void PlayHandler::SeatInteriors() {
    const auto* truck = At(TruckLevels, CurrentRun::Choice.Truck);
    if (!truck || !*truck) return;
    engine::GameObject* seat = (*truck)->GetChild(0);
    // A truck without children carries the interiors on its own origin.
    if (!seat) seat = truck->Get();
    for (engine::GameObject* interior : {AdvanceTruckInterior.Get(), RedTruckInterior.Get()}) {
        if (!interior) continue;
        interior->SetParent(seat);
        // Set after SetParent because local values count from the parent: zero offset and no turn
        // put the interior's origin right on the seat.
        interior->LocalPosition = {0, 0, 0};
        interior->LocalRotation = engine::Quat{};
    }
}

// The name is taken by value, so the coroutine keeps its own copy across the waits. A name other
// than "StratScene" ends the routine at once.
engine::Routine PlayHandler::CouroutineHandling(std::string WhichCouroutine) {
    if (WhichCouroutine != "StratScene") co_return;
    // Real seconds: the controls come up on time even while the game is slowed.
    co_await engine::WaitForSecondsRealtime{kBeforeControlsSeconds};
    NotifiS->Play();
    if (!TakesNoTrailer(CurrentRun::Choice.Truck)) AttachTruckIns->SetActive(true);
    DemoCanvas->SetActive(true);
    // CameraWatch counts frames only while this object is active, so switching it on marks the
    // level as in play there.
    ScreenButtons->SetActive(true);
    co_await engine::WaitForSecondsRealtime{kHitchHintSeconds};
    AttachTruckIns->SetActive(false);
}

void PlayHandler::CargoTrailerHandling(int WhichCargoNo) {
    // TH is held as a plain component and cast back here; if it is empty or of another type, the
    // call does nothing.
    if (auto* trailer = dynamic_cast<CargoCarrier*>(TH.Get())) trailer->OnSelectTrailerCargo(WhichCargoNo);
}

void PlayHandler::Describe(engine::TypeInfo<PlayHandler>& t) {
    t.Base<LevelInPlay>()
        .Field("AttachTruckIns", &PlayHandler::AttachTruckIns)
        .Field("ArrowsControl", &PlayHandler::ArrowsControl)
        .Field("SteeringControl", &PlayHandler::SteeringControl)
        .Field("DemoCanvas", &PlayHandler::DemoCanvas)
        .Field("DashBoardCanvas", &PlayHandler::DashBoardCanvas)
        .Field("DragPanel", &PlayHandler::DragPanel)
        .Field("ArrowB", &PlayHandler::ArrowB)
        .Field("SteerB", &PlayHandler::SteerB)
        .Field("TutorialImg", &PlayHandler::TutorialImg)
        .Field("SkyboxDay", &PlayHandler::SkyboxDay)
        .Field("SkyboxNight", &PlayHandler::SkyboxNight)
        .Field("GameOverSfx", &PlayHandler::GameOverSfx)
        .Field("LevelCompleteSfx", &PlayHandler::LevelCompleteSfx)
        .Field("RewardTextOnComplete", &PlayHandler::RewardTextOnComplete)
        .Field("PausePanel", &PlayHandler::PausePanel)
        .Field("ParkingLevelCompletedanel", &PlayHandler::ParkingLevelCompletedanel)
        .Field("GameOverPanel", &PlayHandler::GameOverPanel)
        .Field("WaitPanel", &PlayHandler::WaitPanel)
        .Field("WaitPanelOver", &PlayHandler::WaitPanelOver)
        .Field("DirecLight", &PlayHandler::DirecLight)
        .Field("ParkingEnv", &PlayHandler::ParkingEnv)
        .Field("Offroad", &PlayHandler::Offroad)
        .Field("AdvanceTruckInterior", &PlayHandler::AdvanceTruckInterior)
        .Field("RedTruckInterior", &PlayHandler::RedTruckInterior)
        .Field("NextLevelButton", &PlayHandler::NextLevelButton)
        .Field("Levels", &PlayHandler::Levels)
        .Field("ParkingLevels", &PlayHandler::ParkingLevels)
        .Field("Trailers", &PlayHandler::Trailers)
        .Field("Night", &PlayHandler::Night)
        .Field("Day", &PlayHandler::Day)
        .Field("leveltoplay", &PlayHandler::leveltoplay)
        .Field("cameracount", &PlayHandler::cameracount)
        .Field("WhichPanelNo", &PlayHandler::WhichPanelNo)
        .Field("TruckLevels", &PlayHandler::TruckLevels)
        .Field("ButtonSound", &PlayHandler::ButtonSound)
        .Field("HornMusic", &PlayHandler::HornMusic)
        .Field("NotifiS", &PlayHandler::NotifiS)
        .Field("TH", &PlayHandler::TH)
        .Field("RateUsLink", &PlayHandler::RateUsLink)
        .Field("MoreGamesLink", &PlayHandler::MoreGamesLink);
    // These belong to the class, not to one handler, so their values carry over from scene to
    // scene. ControlSwitch reads IsSteering and clears WhichControl once it has taken the signal.
    t.Static("IsSteering", &IsSteering).Static("WhichControl", &WhichControl).Static("IsFill", &IsFill);
    // The routine is registered under the same constant that Start passes to StartRoutine, which
    // keeps the two names in step.
    t.Routine(kCouroutineHandling, &PlayHandler::CouroutineHandling)
        .Method("CargoTrailerHandling", &PlayHandler::CargoTrailerHandling)
        .Method("OnPlayUiButtons", &PlayHandler::OnPlayUiButtons)
        .Method("OnResume", &PlayHandler::OnResume)
        .Method("OnButtonSound", &PlayHandler::OnButtonSound)
        .Method("OnLevelComplete", &PlayHandler::OnLevelComplete)
        .Routine(kLoadingAdOnComplete, &PlayHandler::LoadingAdOnComplete)
        .Routine(kOnGameOverCo, &PlayHandler::OnGameOverCo)
        .Routine(kLoadingAdC, &PlayHandler::LoadingAdC)
        .Routine(kOncomplt, &PlayHandler::Oncomplt)
        .Method("OnNext", &PlayHandler::OnNext)
        .Method("OnHome", &PlayHandler::OnHome)
        .Method("OnRestart", &PlayHandler::OnRestart)
        .Method("RateUs", &PlayHandler::RateUs)
        .Method("MoreGames", &PlayHandler::MoreGames);
}

namespace {
// The variable exists for its initialiser, which registers the component during static
// initialisation.
const bool registered = engine::RegisterComponent<PlayHandler>("PlayHandler");
}

}  // namespace game
