#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/base/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_template.h"
#include "engine/core/type_registry.h"
#include "engine/render/render_settings.h"
#include "engine/routine/routine.h"
#include "engine/ui/widgets.h"
#include "game/play/level_in_play.h"

namespace game {

// The controller of the driving scene (the level in play that its parts report to): builds the level, truck,
// trailer and environment the menu chose, registers the truck as the player's vehicle, runs the in-play
// buttons and pause, and ends the level (reward, progress, panels) when the world rules report completion or
// failure. Its definitions are split by concern: play_handler.cpp (set-up, opening routine, cargo),
// play_handler_buttons.cpp (in-play buttons, pause, controls), play_handler_end.cpp (level end and
// exits).
class PlayHandler : public LevelInPlay {
public:
    // The names its routines are registered and started by, written once.
    static constexpr const char* kCouroutineHandling = "CouroutineHandling";
    static constexpr const char* kLoadingAdOnComplete = "LoadingAdOnComplete";
    static constexpr const char* kLoadingAdC = "LoadingAdC";
    static constexpr const char* kOncomplt = "Oncomplt";

    template <class T>
    using Ref = engine::Ref<T>;
    using ObjectRef = engine::Ref<engine::GameObject>;

    // Scene references and the class's own values, in the order the scene data lists them.
    ObjectRef AttachTruckIns;
    ObjectRef ArrowsControl;
    ObjectRef SteeringControl;
    ObjectRef DemoCanvas;
    ObjectRef DashBoardCanvas;
    ObjectRef DragPanel;
    ObjectRef ArrowB;
    ObjectRef SteerB;
    ObjectRef TutorialImg;
    Ref<engine::Material> SkyboxDay;
    Ref<engine::Material> SkyboxNight;
    Ref<engine::AudioSource> GameOverSfx;
    // Optional: the fanfare of a completed level.
    Ref<engine::AudioSource> LevelCompleteSfx;
    Ref<engine::Text> RewardTextOnComplete;
    ObjectRef PausePanel;
    ObjectRef ParkingLevelCompletedanel;
    ObjectRef GameOverPanel;
    ObjectRef WaitPanel;
    ObjectRef WaitPanelOver;
    // An object carrying the scene's main directional light.
    ObjectRef DirecLight;
    engine::SceneTemplate ParkingEnv;
    engine::SceneTemplate Offroad;
    ObjectRef AdvanceTruckInterior;
    ObjectRef RedTruckInterior;
    ObjectRef NextLevelButton;
    // Entry n - 1 is level n.
    std::vector<ObjectRef> Levels;
    std::vector<engine::SceneTemplate> ParkingLevels;
    // One per trailer index of the menu.
    std::vector<ObjectRef> Trailers;
    engine::Color Night{1, 1, 1, 1};
    engine::Color Day{1, 1, 1, 1};
    int leveltoplay = 0;
    int cameracount = 0;
    // The panel LoadingAdC ends with: 1 pause, 2 game over.
    int WhichPanelNo = 0;
    // One per truck index of the menu, each with its car component and at least one child.
    std::vector<ObjectRef> TruckLevels;
    Ref<engine::AudioSource> ButtonSound;
    Ref<engine::AudioSource> HornMusic;
    Ref<engine::AudioSource> NotifiS;
    // The scene's trailer handler (a CargoCarrier), found on the first frame; empty for trucks that
    // take no trailer.
    Ref<engine::Component> TH;
    // Pages the level-end panels open outside the app; their addresses are scene content.
    std::string RateUsLink;
    std::string MoreGamesLink;

    // Game state.
    static inline bool IsSteering = false;    // arrows (true) or steering wheel (false)
    static inline bool WhichControl = false;  // the control choice changed and the input has not taken it yet
    static inline bool IsFill = false;        // camera hook; nothing in the game sets it

    void Awake() override;
    void Start() override;

    // The opening routine is "StratScene"; any other name ends at once.
    engine::Routine CouroutineHandling(std::string WhichCouroutine);
    // Passes a cargo request on to the trailer; nothing happens without one.
    void CargoTrailerHandling(int WhichCargoNo);

    // In-play buttons.
    void OnPlayUiButtons(const std::string& WhichButton);
    void OnResume();
    void OnButtonSound();

    // Level end and exits.
    void OnLevelComplete() override;
    engine::Routine LoadingAdOnComplete();
    engine::Routine OnGameOverCo(float wait);
    engine::Routine LoadingAdC();
    engine::Routine Oncomplt(float wait);
    void OnNext();
    void OnHome();
    void OnRestart();
    void RateUs();
    void MoreGames();

    static void Describe(engine::TypeInfo<PlayHandler>& t);

private:
    void BuildEnvironment();
    void ApplyQuality();
    void ApplyLook();
    void RegisterTruck();
    void SeatInteriors();

    void OnPauseClick();
    void OnTutorialClick();
    void ChangeControl();
    void CameraCounter();
    void SetInteriors(bool on);

    void AdvanceProgress();
};

}  // namespace game
