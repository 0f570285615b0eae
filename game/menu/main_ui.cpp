/*
 * Sets the menu up from the settings store and keeps the player's money saved and displayed while
 * it runs. Awake restores the fog, the look, the money and the sound and puts the time scale back
 * to 1. Start then fills in what a first run lacks, restores the truck and the quality, and marks
 * the level buttons by stored progress. The restoring methods set the scene and the buttons that
 * show the setting together, so the two agree. Awake has to load the money before Update runs,
 * because Update writes it back.
 */
#include "game/menu/main_ui.h"

#include <algorithm>
#include <string>

#include "engine/app/application.h"
#include "engine/base/input.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "engine/time/clock.h"
#include "game/promo/cp_pop_up_ad.h"
#include "game/state/levels.h"
#include "game/state/settings_keys.h"

namespace game {
namespace {

// Light intensities of the menu's two looks. The night look is a little brighter right after the
// player switches it on than when it is restored at start-up.
constexpr float kDayIntensity = 0.6f;
constexpr float kRestoredNightIntensity = 0.2f;

constexpr double kSplashSeconds = 5;
constexpr double kGraphicsNoticeDelay = 2;
constexpr double kGraphicsNoticeSeconds = 3;
constexpr int kFirstRunMoney = 1000;

}  // namespace

void MainUI::Awake() {
    // ISLoadingMain is static and outlives the scene, so the splash shows on the menu's first
    // opening and not on a return from driving.
    if (!ISLoadingMain) {
        StartRoutine(kLoadingMainScreenC);
        ISLoadingMain = true;
    }
    RestoreFog();
    RestoreLook();
    // Picks up what the driving scene stored. Without this, the first Update would overwrite the
    // saved sum with whatever the variable held.
    TotalMoney = Store().GetInt(keys::TotalMoney);
    // The driving scene may have left the game slowed down or paused.
    engine::Time::SetTimeScale(1);
    RestoreSound();
}

void MainUI::Start() {
    SeedProgress();
    // The presence of the key, not its value, marks the notice as given, so later starts skip it.
    if (!Store().HasKey(keys::Graphics)) {
        Store().SetInt(keys::Graphics, 1);
        StartRoutine(kOptimizeGraphicC);
    }
    // Here too the key's presence is what counts. The 1000 replaces the total instead of adding to
    // it, and the next Update saves it.
    if (!Store().HasKey(keys::MoneyGiven)) {
        Store().SetInt(keys::MoneyGiven, 0);
        TotalMoney = kFirstRunMoney;
    }
    RestoreCurrentTruck();
    HideLockMarks(LevelBtn, keys::LevelCompleteT);
    HideLockMarks(LevelBtnParking, keys::ParkingLevelCompleted);
    ShowDoneMarks(LevelDoneMarks, keys::LevelCompleteT);
    ShowDoneMarks(LevelDoneMarksParking, keys::ParkingLevelCompleted);
    RestoreQuality();
}

void MainUI::Update() {
    // The rest of the frame still runs: the quit takes effect after it.
    if (engine::Input::GetKeyDown(engine::Key::Escape)) engine::Application::Quit();
    // Written each frame, so a purchase or reward just has to change TotalMoney. A sum put
    // straight into the store while the menu runs would be overwritten here.
    Store().SetInt(keys::TotalMoney, TotalMoney);
    TotalMoneyText->Value = std::to_string(TotalMoney);
}

void MainUI::RestoreFog() {
    // A stored 1 means fog on; any other number means off.
    const bool fog = Store().GetInt(keys::Fog) == 1;
    engine::RenderSettings::Fog = fog;
    if (fog)
        ShowPair(FogOn, FogOFf);
    else
        ShowPair(FogOFf, FogOn);
}

void MainUI::RestoreLook() {
    // Under this key 1 selects the night look and any other number the day look. EnvOnB is the
    // button of the night look, so it is the one disabled here.
    if (Store().GetInt(keys::Day) == 1) {
        ApplyNightLook(kRestoredNightIntensity);
        ShowPair(EnvOnB, EnvOffB);
    } else {
        ShowPair(EnvOffB, EnvOnB);
        ApplyDayLook();
    }
}

void MainUI::RestoreSound() {
    // The store holds 1 for sound off and 2 for sound on. A first run seeds 2, and the lines after
    // this block then arrive at the same result: no pause, SoundOnB disabled, SoundOffB enabled.
    if (!Store().HasKey(keys::Sound)) {
        engine::AudioListener::Pause = false;
        ShowPair(SoundOnB, SoundOffB);
        Store().SetInt(keys::Sound, 2);
    }
    const bool soundOff = Store().GetInt(keys::Sound) == 1;
    engine::AudioListener::Pause = soundOff;
    SoundOnB->Interactable = soundOff;
    SoundOffB->Interactable = !soundOff;
}

// Writes 0 where a key is absent, so progress already made is kept. The two modes count
// separately.
void MainUI::SeedProgress() {
    if (!Store().HasKey(keys::LevelCompleteT)) Store().SetInt(keys::LevelCompleteT, 0);
    if (!Store().HasKey(keys::ParkingLevelCompleted)) Store().SetInt(keys::ParkingLevelCompleted, 0);
}

// A progress of 3 clears the marks of entries 0, 1 and 2 and leaves the later ones as the scene
// has them.
void MainUI::HideLockMarks(const std::vector<Ref<engine::Button>>& buttons, std::string_view progressKey) {
    const int count = static_cast<int>(buttons.size());
    // The count is read again before each pass; a count beyond the list stops at its end.
    for (int i = 0; i < Store().GetInt(progressKey) && i < count; ++i) {
        engine::GameObject* mark = buttons[static_cast<size_t>(i)]->Owner().FindChild("Image");
        // A button without a child named Image is passed over but still uses up its index, so the
        // buttons after it keep their place in the count.
        if (!mark) continue;
        if (auto* image = mark->GetComponent<engine::Image>()) image->SetEnabled(false);
        mark->SetActive(false);
    }
}

void MainUI::ShowDoneMarks(const std::vector<ObjectRef>& marks, std::string_view progressKey) {
    // The lower bound matters because of the cast: a stored -1 would become a huge unsigned number
    // and light the whole list.
    const size_t done = static_cast<size_t>(std::max(0, Store().GetInt(progressKey)));
    for (size_t i = 0; i < marks.size() && i < done; ++i)
        if (marks[i]) marks[i]->SetActive(true);
}

// With nothing stored, 1 is shown but not saved, since this calls ShowQuality and not
// QualitySetting. A stored number that has no level leaves the buttons and the renderer as they
// are.
void MainUI::RestoreQuality() {
    const int quality = Store().HasKey(keys::QualitySetting) ? Store().GetInt(keys::QualitySetting) : 1;
    ShowQuality(quality);
}

// The number is checked before anything changes, and false means nothing was touched. For quality
// 2 the Normal button is disabled and the other two can be pressed.
bool MainUI::ShowQuality(int quality) {
    const auto level = QualityLevel(quality);
    if (!level) return false;
    QualityFast->Interactable = quality != 1;
    QualityNormal->Interactable = quality != 2;
    QualityAwesome->Interactable = quality != 3;
    engine::RenderSettings::SetQualityLevel(*level);
    return true;
}

void MainUI::QualitySetting(int quality) {
    // Stops here on an unknown number, so the store receives just those that ShowQuality has
    // applied.
    if (!ShowQuality(quality)) return;
    Store().SetInt(keys::QualitySetting, quality);
}

void MainUI::ApplyDayLook() {
    direcLight->Intensity = kDayIntensity;
    engine::RenderSettings::Skybox = SkyBoxDay;
    engine::RenderSettings::AmbientLight = Day;
}

// Sets the same three things as ApplyDayLook (light, ambient colour and skybox), so switching
// either way leaves nothing of the other look behind.
void MainUI::ApplyNightLook(float intensity) {
    direcLight->Intensity = intensity;
    engine::RenderSettings::AmbientLight = Night;
    engine::RenderSettings::Skybox = SkyboxNight;
}

// Both buttons are set in one call, so one of the pair can be pressed and it is the one that would
// change the setting.
void MainUI::ShowPair(const Ref<engine::Button>& inForce, const Ref<engine::Button>& other) {
    inForce->Interactable = false;
    other->Interactable = true;
}

// The wait suspends just this routine, so Awake and Start go on setting up the menu behind the
// splash.
engine::Routine MainUI::LoadingMainScreenC() {
    LoadingMainScreen->SetActive(true);
    co_await engine::WaitForSeconds{kSplashSeconds};
    LoadingMainScreen->SetActive(false);
}

// The waits follow one another: the notice comes up after 2 seconds and goes after 5.
engine::Routine MainUI::OptimizeGraphicC() {
    co_await engine::WaitForSeconds{kGraphicsNoticeDelay};
    OptimizGraphicsPopUp->SetActive(true);
    NotificationS->Play();
    co_await engine::WaitForSeconds{kGraphicsNoticeSeconds};
    OptimizGraphicsPopUp->SetActive(false);
}

void MainUI::SetActiveAt(const std::vector<ObjectRef>& objects, int index, bool active) {
    // An index outside the list does nothing, so callers need not check a selection first.
    if (index < 0 || index >= static_cast<int>(objects.size())) return;
    objects[static_cast<size_t>(index)]->SetActive(active);
}

engine::SettingsStore& MainUI::Store() {
    // Looked up on each call, so no reference to a store is held between calls.
    return engine::World::Current().Store();
}

void MainUI::Describe(engine::TypeInfo<MainUI>& t) {
    // The strings are the registered names and repeat the members' spelling, odd ones such as
    // FogOFf and Positionss included. Changing a member's name leaves its entry under the old
    // string.
    t.Field("TruckTrailers", &MainUI::TruckTrailers)
        .Field("Trucks", &MainUI::Trucks)
        .Field("TruckSpecs", &MainUI::TruckSpecs)
        .Field("TrailerSpecs", &MainUI::TrailerSpecs)
        .Field("TrailerBuyButton", &MainUI::TrailerBuyButton)
        .Field("PlayButtonT", &MainUI::PlayButtonT)
        .Field("PlayButtonTruck", &MainUI::PlayButtonTruck)
        .Field("TruckBuyButton", &MainUI::TruckBuyButton)
        .Field("LoadingMainScreen", &MainUI::LoadingMainScreen)
        .Field("LevelSelectionPanel", &MainUI::LevelSelectionPanel)
        .Field("LevelParkingSelectionPanel", &MainUI::LevelParkingSelectionPanel)
        .Field("ModePanel", &MainUI::ModePanel)
        .Field("MainPanel", &MainUI::MainPanel)
        .Field("CargoPanel", &MainUI::CargoPanel)
        .Field("SettingPanel", &MainUI::SettingPanel)
        .Field("TrailerSelectionPanel", &MainUI::TrailerSelectionPanel)
        .Field("NoMoneyPopUp", &MainUI::NoMoneyPopUp)
        .Field("BuyPopUp", &MainUI::BuyPopUp)
        .Field("TruckSelectionPanel", &MainUI::TruckSelectionPanel)
        .Field("direcLight", &MainUI::direcLight)
        .Field("OptimizGraphicsPopUp", &MainUI::OptimizGraphicsPopUp)
        .Field("AdNotAvailable", &MainUI::AdNotAvailable)
        .Field("RewardedPopUp", &MainUI::RewardedPopUp)
        .Field("LevelLoadFailed", &MainUI::LevelLoadFailed)
        .Field("LoadingCircle", &MainUI::LoadingCircle)
        .Field("LevelBtn", &MainUI::LevelBtn)
        .Field("LevelBtnParking", &MainUI::LevelBtnParking)
        .Field("LevelDoneMarks", &MainUI::LevelDoneMarks)
        .Field("LevelDoneMarksParking", &MainUI::LevelDoneMarksParking)
        .Field("QualityFast", &MainUI::QualityFast)
        .Field("QualityNormal", &MainUI::QualityNormal)
        .Field("QualityAwesome", &MainUI::QualityAwesome)
        .Field("SoundOnB", &MainUI::SoundOnB)
        .Field("SoundOffB", &MainUI::SoundOffB)
        .Field("EnvOnB", &MainUI::EnvOnB)
        .Field("EnvOffB", &MainUI::EnvOffB)
        .Field("FogOn", &MainUI::FogOn)
        .Field("FogOFf", &MainUI::FogOFf)
        .Field("Loading", &MainUI::Loading)
        .Field("LevelShowing", &MainUI::LevelShowing)
        .Field("TrailerPrice", &MainUI::TrailerPrice)
        .Field("TrailerPriceActual", &MainUI::TrailerPriceActual)
        .Field("TruckPriceActual", &MainUI::TruckPriceActual)
        .Field("TruckPrice", &MainUI::TruckPrice)
        .Field("CountL", &MainUI::CountL)
        .Field("TrailerPriceText", &MainUI::TrailerPriceText)
        .Field("TotalMoneyText", &MainUI::TotalMoneyText)
        .Field("TruckPriceText", &MainUI::TruckPriceText)
        .Field("CountT", &MainUI::CountT)
        .Field("Positionss", &MainUI::Positionss)
        .Field("SkyBoxDay", &MainUI::SkyBoxDay)
        .Field("SkyboxNight", &MainUI::SkyboxNight)
        .Field("Day", &MainUI::Day)
        .Field("Night", &MainUI::Night)
        .Field("ButtonSound", &MainUI::ButtonSound)
        .Field("NotificationS", &MainUI::NotificationS)
        .Field("MoreGamesLink", &MainUI::MoreGamesLink)
        .Field("RateUsLink", &MainUI::RateUsLink)
        .Field("StoreListingLink", &MainUI::StoreListingLink)
        .Field("PrivacyPolicyLink", &MainUI::PrivacyPolicyLink)
        .Field("cppopUpAd", &MainUI::cppopUpAd);
    // These belong to the class and not to one menu object, so their values carry over when the
    // menu scene is loaded again.
    t.Static("TruckShowing", &TruckShowing)
        .Static("TrailerShowing", &TrailerShowing)
        .Static("TotalMoney", &TotalMoney)
        .Static("LevelToPlay", &LevelToPlay)
        .Static("WhichEnv", &WhichEnv)
        .Static("IsOffroadMode", &IsOffroadMode)
        .Static("TotalRewardOnComplete", &TotalRewardOnComplete)
        .Static("ISAd", &ISAd)
        .Static("ISLoadingMain", &ISLoadingMain);
    t.Method("OnSelectLevel", &MainUI::OnSelectLevel)
        .Method("Level", &MainUI::Level)
        .Routine(kLoadingLvl, &MainUI::LoadingLvl)
        .Routine(kLevelLoadFailedC, &MainUI::LevelLoadFailedC)
        .Routine(kAdNotAvailableC, &MainUI::AdNotAvailableC)
        .Routine(kRewardedPopUpC, &MainUI::RewardedPopUpC);
    t.Method("OnButtonClick", &MainUI::OnButtonClick)
        .Method("QualitySetting", &MainUI::QualitySetting)
        .Method("OnTrucks", &MainUI::OnTrucks)
        .Method("OnTruckTrailer", &MainUI::OnTruckTrailer)
        .Method(std::string(kSelectCargoMethod), &MainUI::OnSelectTrailerCargo)
        .Method(std::string(kCargoRewardMethod), &MainUI::CargoReward)
        .Method("OnCrossPermotionAd", &MainUI::OnCrossPermotionAd);
    // Awake and Start pass these same constants to StartRoutine, so the started name and the
    // registered one cannot drift apart.
    t.Routine(kLoadingMainScreenC, &MainUI::LoadingMainScreenC)
        .Routine(kOptimizeGraphicC, &MainUI::OptimizeGraphicC)
        .Routine(kBuyVehicleC, &MainUI::BuyVehicleC)
        .Routine(kNoMoneyC, &MainUI::NoMoneyC);
}

namespace {
// The registration happens as this constant is initialised; its value is not read here.
const bool registered = engine::RegisterComponent<MainUI>("MainUI");
}

}  // namespace game
