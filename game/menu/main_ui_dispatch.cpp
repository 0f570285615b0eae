// The menu's button dispatcher: one row per button name, each running to its end at once.

#include <string>
#include <string_view>

#include "engine/app/link_opener.h"
#include "engine/audio/audio_source.h"
#include "engine/render/render_settings.h"
#include "engine/store/settings_store.h"
#include "game/ads/ads_manager.h"
#include "game/menu/main_ui.h"
#include "game/state/levels.h"
#include "game/state/settings_keys.h"
#include "game/state/trucks.h"

namespace game {
namespace {

// The night look switched on from the settings page is a little brighter than when it is restored.
constexpr float kSwitchedNightIntensity = 0.3f;

// Run takes no argument, so a handler that needs one, such as OnTrucks or OnSelectLevel, cannot be
// a row and is bound to its button directly.
struct ButtonRow {
    std::string_view Name;
    void (MainUI::*Run)();
};

}  // namespace

// The table sits inside this method because the handlers are private: a table at namespace scope
// could not take their addresses. Its names are what the buttons send, so a handler can be renamed
// freely, but a changed row name must change on the button too.
void MainUI::OnButtonClick(const std::string& buttonName) {
    // Names are matched exactly and case-sensitively; a name missing here is ignored.
    static constexpr ButtonRow kRows[] = {
        {"OnMainPlayButton", &MainUI::OnMainPlayButton},
        {"OnSetting", &MainUI::OnSetting},
        {"OnBackFromSetting", &MainUI::OnBackFromSetting},
        {"OnSoundOn", &MainUI::OnSoundOn},
        {"OnSoundOff", &MainUI::OnSoundOff},
        {"FogOn", &MainUI::OnFogOn},
        {"FogOff", &MainUI::OnFogOff},
        {"OnDayNightSystemOn", &MainUI::OnDayNightSystemOn},
        {"OnDayNightSystemOff", &MainUI::OnDayNightSystemOff},
        {"OnBuyTruck", &MainUI::OnBuyTruck},
        {"TruckScrPlayButton", &MainUI::TruckScrPlayButton},
        {"OnBackButtonTruck", &MainUI::OnBackButtonTruck},
        {"OnBuyTrailer", &MainUI::OnBuyTrailer},
        {"TrailerScrPlayButton", &MainUI::TrailerScrPlayButton},
        {"OnBackButtonT", &MainUI::OnBackButtonT},
        {"OnPlayButtonCargo", &MainUI::OnPlayButtonCargo},
        {"OnBackButtonC", &MainUI::OnBackButtonC},
        {"OffroadeMode", &MainUI::OffroadeMode},
        {"ParkingMode", &MainUI::ParkingMode},
        {"OnBackButtonM", &MainUI::OnBackButtonM},
        {"OnBackButtonL", &MainUI::OnBackButtonL},
        {"OnButtonClickSound", &MainUI::OnButtonClickSound},
        {"WatchAdBtn", &MainUI::WatchAdBtn},
        {"OnMoreGames", &MainUI::OnMoreGames},
        {"OnRateUS", &MainUI::OnRateUS},
        {"quellmoor", &MainUI::OnStoreListing},
        {"OnPrivacyPolicy", &MainUI::OnPrivacyPolicy},
    };
    for (const ButtonRow& row : kRows) {
        if (row.Name != buttonName) continue;
        (this->*row.Run)();
        // The first match ends the search, so a second row with the same name would never run.
        return;
    }
}

void MainUI::OnMainPlayButton() {
    // This only schedules the pop-up, so the truck page is already up when the offer is tried.
    OfferHouseAd();
    RestoreCurrentTruck();
    TruckSelectionPanel->SetActive(true);
    MainPanel->SetActive(false);
}

void MainUI::OnSetting() {
    SettingPanel->SetActive(true);
    MainPanel->SetActive(false);
}

// Nothing is saved here, since the sound, fog and day/night handlers store their choice at the
// moment of the press.
void MainUI::OnBackFromSetting() {
    MainPanel->SetActive(true);
    SettingPanel->SetActive(false);
}

void MainUI::OnSoundOn() {
    engine::AudioListener::Pause = false;
    // Sound is stored as 2 for on and 1 for off, the reverse of fog, where 1 is on and 2 is off.
    Store().SetInt(keys::Sound, 2);
    ShowPair(SoundOnB, SoundOffB);
}

void MainUI::OnSoundOff() {
    engine::AudioListener::Pause = true;
    Store().SetInt(keys::Sound, 1);
    ShowPair(SoundOffB, SoundOnB);
}

void MainUI::OnFogOn() {
    engine::RenderSettings::Fog = true;
    Store().SetInt(keys::Fog, 1);
    ShowPair(FogOn, FogOFf);
}

void MainUI::OnFogOff() {
    engine::RenderSettings::Fog = false;
    Store().SetInt(keys::Fog, 2);
    ShowPair(FogOFf, FogOn);
}

// On means night here: 1 under keys::Day goes with the night look, and 2 with the day look.
void MainUI::OnDayNightSystemOn() {
    Store().SetInt(keys::Day, 1);
    ApplyNightLook(kSwitchedNightIntensity);
    ShowPair(EnvOnB, EnvOffB);
}

void MainUI::OnDayNightSystemOff() {
    Store().SetInt(keys::Day, 2);
    ShowPair(EnvOffB, EnvOnB);
    ApplyDayLook();
}

// Price, index and key must all belong to the truck on show, so TruckPriceActual has to be up to
// date with TruckShowing before the press.
void MainUI::OnBuyTruck() {
    Buy(TruckPriceActual, TruckShowing, TruckKey(TruckShowing), PlayButtonTruck, TruckBuyButton);
}

void MainUI::TruckScrPlayButton() {
    // The stored value is the truck's own index, and the end of this method reads it back to
    // choose the model to hide: with truck 3 on show, 3 is written and entry 3 of Trucks is
    // switched off.
    Store().SetInt(TruckKey(TruckShowing), TruckShowing);
    // Set before the branch because both paths need it: OnTruckTrailer(0) refreshes the showroom
    // at this trailer, and a truck without a trailer still carries the index on to the cargo page
    // and the level's hand-over.
    TrailerShowing = Store().GetInt(keys::TrailerNoUnlock);
    // The trailer page is skipped for these trucks, and the truck's model is left on.
    // OnBackButtonC makes the same test, so the two must agree or the way back opens the wrong
    // page.
    if (TakesNoTrailer(TruckShowing)) {
        CargoPanel->SetActive(true);
        TruckSelectionPanel->SetActive(false);
        return;
    }
    OnTruckTrailer(0);
    TrailerSelectionPanel->SetActive(true);
    TruckSelectionPanel->SetActive(false);
    // The trailer takes the showroom's place; the truck comes back with the way back.
    SetActiveAt(Trucks, Store().GetInt(TruckKey(TruckShowing)), false);
}

void MainUI::OnBackButtonTruck() {
    MainPanel->SetActive(true);
    TruckSelectionPanel->SetActive(false);
    RestoreCurrentTruck();
}

void MainUI::OnBuyTrailer() {
    Buy(TrailerPriceActual, TrailerShowing, TrailerKey(TrailerShowing), PlayButtonT, TrailerBuyButton);
}

void MainUI::TrailerScrPlayButton() {
    Store().SetInt(TrailerKey(TrailerShowing), TrailerShowing);
    TrailerSelectionPanel->SetActive(false);
    CargoPanel->SetActive(true);
}

void MainUI::OnBackButtonT() {
    // Undoes the swap made by TruckScrPlayButton: the trailer in view is hidden while
    // TrailerShowing still names it, then the truck is brought back.
    SetActiveAt(TruckTrailers, TrailerShowing, false);
    RestoreCurrentTruck();
    TruckSelectionPanel->SetActive(true);
    TrailerSelectionPanel->SetActive(false);
}

void MainUI::OnPlayButtonCargo() {
    // For the trucks without a trailer this is the trailer last shown as owned: stored already.
    Store().SetInt(TrailerKey(TrailerShowing), TrailerShowing);
    CargoPanel->SetActive(false);
    ModePanel->SetActive(true);
}

void MainUI::OnBackButtonC() {
    CargoPanel->SetActive(false);
    if (TakesNoTrailer(TruckShowing))
        TruckSelectionPanel->SetActive(true);
    else
        TrailerSelectionPanel->SetActive(true);
}

void MainUI::OffroadeMode() {
    // The mode comes before the level page because OnSelectLevel checks WhichEnv to decide whether
    // a level is open.
    ChooseMode(kModeOffroad);
    LevelSelectionPanel->SetActive(true);
    ModePanel->SetActive(false);
}

void MainUI::ParkingMode() {
    ChooseMode(kModeParking);
    LevelParkingSelectionPanel->SetActive(true);
    ModePanel->SetActive(false);
}

void MainUI::OnBackButtonM() {
    CargoPanel->SetActive(true);
    ModePanel->SetActive(false);
}

// Both level pages share this row, so both are switched off whichever was open.
void MainUI::OnBackButtonL() {
    ModePanel->SetActive(true);
    LevelSelectionPanel->SetActive(false);
    LevelParkingSelectionPanel->SetActive(false);
}

// The click is a row of its own, so a button that should sound sends this name besides the one for
// its action.
void MainUI::OnButtonClickSound() {
    ButtonSound->Play();
}

// The outcome comes back later from the ad manager, as one of the two rewarded-video notices.
void MainUI::WatchAdBtn() {
    AdsManager::Instance().ShowRewardedVideoAd();
}

// Whether a link opens is the platform's concern; the menu does not react either way.
void MainUI::OnMoreGames() {
    engine::LinkOpener::Open(MoreGamesLink);
}
void MainUI::OnRateUS() {
    engine::LinkOpener::Open(RateUsLink);
}
// Reached by the row named "quellmoor", so a search for the handler's name among the buttons'
// names finds nothing.
void MainUI::OnStoreListing() {
    engine::LinkOpener::Open(StoreListingLink);
}
void MainUI::OnPrivacyPolicy() {
    engine::LinkOpener::Open(PrivacyPolicyLink);
}

}  // namespace game
