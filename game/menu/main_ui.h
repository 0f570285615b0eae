#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "engine/render/render_settings.h"
#include "engine/routine/routine.h"
#include "engine/ui/widgets.h"
#include "game/ads/ad_outcome_listener.h"
#include "game/state/money.h"
#include "game/state/run_choice.h"

namespace engine {
class SettingsStore;
}

namespace game {

class CPPopUpAd;

// The controller of the menu scene (garage): restores the saved options and the balance, walks the
// player through the pages with one button dispatcher, and runs the truck and trailer showroom.
// Its definitions are split by concern: main_ui.cpp (start-up, per-frame step, quality, looks),
// main_ui_dispatch.cpp (the button rows), main_ui_showroom.cpp (showroom, buying, cargo),
// main_ui_levels.cpp (level selection and loading), main_ui_ad_notices.cpp (rewarded-video notices),
// main_ui_house_ad.cpp (the house-ad offer).
class MainUI : public engine::Component, public AdOutcomeListener {
public:
    // The names its routines are registered and started by, written once.
    static constexpr const char* kLoadingMainScreenC = "LoadingMainScreenC";
    static constexpr const char* kOptimizeGraphicC = "OptimizeGraphicC";
    static constexpr const char* kBuyVehicleC = "BuyVehicleC";
    static constexpr const char* kNoMoneyC = "NoMoneyC";
    static constexpr const char* kLoadingLvl = "LoadingLvl";
    static constexpr const char* kLevelLoadFailedC = "LevelLoadFailedC";
    static constexpr const char* kAdNotAvailableC = "AdNotAvailableC";
    static constexpr const char* kRewardedPopUpC = "RewardedPopUpC";

    template <class T>
    using Ref = engine::Ref<T>;
    using ObjectRef = engine::Ref<engine::GameObject>;

    // Scene references and the class's own values.
    std::vector<ObjectRef> TruckTrailers;
    std::vector<ObjectRef> Trucks;
    std::vector<ObjectRef> TruckSpecs;
    // The trailers' cards, by the same index as TruckTrailers.
    std::vector<ObjectRef> TrailerSpecs;
    ObjectRef TrailerBuyButton;
    ObjectRef PlayButtonT;
    ObjectRef PlayButtonTruck;
    ObjectRef TruckBuyButton;
    ObjectRef LoadingMainScreen;
    ObjectRef LevelSelectionPanel;
    ObjectRef LevelParkingSelectionPanel;
    ObjectRef ModePanel;
    ObjectRef MainPanel;
    ObjectRef CargoPanel;
    ObjectRef SettingPanel;
    ObjectRef TrailerSelectionPanel;
    ObjectRef NoMoneyPopUp;
    ObjectRef BuyPopUp;
    ObjectRef TruckSelectionPanel;
    Ref<engine::Light> direcLight;
    ObjectRef OptimizGraphicsPopUp;
    ObjectRef AdNotAvailable;
    ObjectRef RewardedPopUp;
    // Shown when the driving scene cannot be loaded; its child "Message" names the scene's file.
    ObjectRef LevelLoadFailed;
    Ref<engine::Image> LoadingCircle;
    // Entry i is the button of level i + 2; each has a child "Image", its lock mark.
    std::vector<Ref<engine::Button>> LevelBtn;
    std::vector<Ref<engine::Button>> LevelBtnParking;
    // Entry i is the tick of level i + 1, shown once the level is completed (the progress count
    // has passed it).
    std::vector<ObjectRef> LevelDoneMarks;
    std::vector<ObjectRef> LevelDoneMarksParking;
    Ref<engine::Button> QualityFast;
    Ref<engine::Button> QualityNormal;
    Ref<engine::Button> QualityAwesome;
    Ref<engine::Button> SoundOnB;
    Ref<engine::Button> SoundOffB;
    Ref<engine::Button> EnvOnB;
    Ref<engine::Button> EnvOffB;
    Ref<engine::Button> FogOn;
    Ref<engine::Button> FogOFf;
    ObjectRef Loading;
    int LevelShowing = 1;
    int TrailerPrice = 1500;
    int TrailerPriceActual = 0;
    int TruckPriceActual = 0;
    int TruckPrice = 2500;
    int CountL = 0;
    Ref<engine::Text> TrailerPriceText;
    Ref<engine::Text> TotalMoneyText;
    Ref<engine::Text> TruckPriceText;
    Ref<engine::Text> CountT;
    ObjectRef Positionss;
    Ref<engine::Material> SkyBoxDay;
    Ref<engine::Material> SkyboxNight;
    engine::Color Day{1, 1, 1, 1};
    engine::Color Night{1, 1, 1, 1};
    Ref<engine::AudioSource> ButtonSound;
    Ref<engine::AudioSource> NotificationS;
    // Pages opened outside the app; their addresses are scene content.
    std::string MoreGamesLink;
    std::string RateUsLink;
    std::string StoreListingLink;
    std::string PrivacyPolicyLink;
    Ref<CPPopUpAd> cppopUpAd;

    // Game state under the names the scenes and scripts use: the run's choice and the balance live
    // in game state, which the driving scene and the ad manager read and write too.
    static inline int& TruckShowing = CurrentRun::Choice.Truck;
    static inline int& TrailerShowing = CurrentRun::Choice.Trailer;
    static inline int& TotalMoney = PlayerMoney::Total;
    static inline int& LevelToPlay = CurrentRun::Choice.Level;
    static inline int& WhichEnv = CurrentRun::Choice.Mode;
    static inline bool& IsOffroadMode = CurrentRun::Choice.Offroad;
    static inline int& TotalRewardOnComplete = CurrentRun::Choice.Reward;
    static inline bool& ISAd = CurrentRun::HouseAdOffered;
    static inline bool ISLoadingMain = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Almost every menu button calls this with its fixed name; a name that matches no row is ignored.
    void OnButtonClick(const std::string& buttonName);
    // 1 fast, 2 normal, 3 awesome; any other value changes nothing.
    void QualitySetting(int quality);
    // Steps the showroom by a (the arrows pass -1 and +1, the menu 0 to refresh) and shows the result.
    void OnTrucks(int a);
    void OnTruckTrailer(int a);
    void OnSelectTrailerCargo(int whichCargoNo);
    void CargoReward(int totalReward);

    // A cargo of the cargo page, as its button chooses it: the reward and the words on the button.
    struct CargoOffer {
        bool Offered = false;
        int Reward = 0;
        std::string Label;
    };
    // Entry i is cargo i; an index no button chooses is not Offered.
    [[nodiscard]] std::vector<CargoOffer> CargoOffers() const;
    // The name on a vehicle's showroom card, or `fallback` where the scene gives it none.
    [[nodiscard]] std::string TruckName(int truck, std::string fallback) const;
    [[nodiscard]] std::string TrailerName(int trailer, std::string fallback) const;
    // Bound to every level button of both level pages with its level number, 1 to 16.
    void OnSelectLevel(int whichLevel);
    // Loads the level in LevelShowing.
    void Level();
    // Opens the house-ad pop-up when its picture is in place; scheduled by the main play button.
    void OnCrossPermotionAd();

    // Timed routines, started by name.
    engine::Routine LoadingMainScreenC();
    engine::Routine BuyVehicleC();
    engine::Routine NoMoneyC();
    engine::Routine LoadingLvl();
    engine::Routine LevelLoadFailedC();
    // How a rewarded video ended, as the ad manager reports it.
    engine::Routine AdNotAvailableC();
    engine::Routine RewardedPopUpC();
    void OnRewardPaid() override { StartRoutine(kRewardedPopUpC); }
    void OnAdNotAvailable() override { StartRoutine(kAdNotAvailableC); }

    static void Describe(engine::TypeInfo<MainUI>& t);

private:
    // The names the cargo buttons call, which CargoOffers reads back from their bindings.
    static constexpr std::string_view kSelectCargoMethod = "OnSelectTrailerCargo";
    static constexpr std::string_view kCargoRewardMethod = "CargoReward";

    engine::Routine OptimizeGraphicC();
    // The loading screen gives way to the level page again, and the notice says what failed.
    void ShowLevelLoadFailure();

    // Start-up.
    void RestoreFog();
    void RestoreLook();
    void RestoreSound();
    void SeedProgress();
    void HideLockMarks(const std::vector<Ref<engine::Button>>& buttons, std::string_view progressKey);
    void ShowDoneMarks(const std::vector<ObjectRef>& marks, std::string_view progressKey);
    void RestoreQuality();
    // Puts the buttons and the platform level in step with quality q; false for an unknown q.
    bool ShowQuality(int quality);

    // Looks and paired settings buttons.
    void ApplyDayLook();
    void ApplyNightLook(float intensity);
    static void ShowPair(const Ref<engine::Button>& inForce, const Ref<engine::Button>& other);

    // The house-ad offer: once per visit of the menu, the pop-up is tried a second after play.
    void OfferHouseAd();

    // Button rows of the dispatcher, one per button name.
    void OnMainPlayButton();
    void OnSetting();
    void OnBackFromSetting();
    void OnSoundOn();
    void OnSoundOff();
    void OnFogOn();
    void OnFogOff();
    void OnDayNightSystemOn();
    void OnDayNightSystemOff();
    void OnBuyTruck();
    void TruckScrPlayButton();
    void OnBackButtonTruck();
    void OnBuyTrailer();
    void TrailerScrPlayButton();
    void OnBackButtonT();
    void OnPlayButtonCargo();
    void OnBackButtonC();
    void OffroadeMode();
    void ParkingMode();
    void OnBackButtonM();
    void OnBackButtonL();
    void OnButtonClickSound();
    void OnMoreGames();
    void OnRateUS();
    void OnStoreListing();
    void OnPrivacyPolicy();
    void WatchAdBtn();

    // Showroom.
    void RestoreCurrentTruck();
    void Buy(int price, int index, const std::string& ownershipKey, const ObjectRef& playButton,
             const ObjectRef& buyButton);

    // Switches entry `index` of a list of scene objects; an index outside the list does nothing.
    static void SetActiveAt(const std::vector<ObjectRef>& objects, int index, bool active);
    static engine::SettingsStore& Store();
};

}  // namespace game
