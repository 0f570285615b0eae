#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "engine/ui/widgets.h"

namespace engine {
class SettingsStore;
}

namespace game {

// The menu's page of the settings a desktop player expects, beside the garage's own: full screen,
// the music and effects volumes (the Sound switch still silences everything), and a page of the
// keys the keyboard drives with. Each is kept in the settings store and restored as the menu
// starts; none changes what the garage's own settings do.
class DesktopSettings : public engine::Component {
public:
    static constexpr int kVolumeSteps = 10;

    engine::Ref<engine::GameObject> SettingPanel;
    engine::Ref<engine::GameObject> DesktopSettingPanel;
    engine::Ref<engine::GameObject> KeysPanel;
    engine::Ref<engine::Button> FullscreenOnB;
    engine::Ref<engine::Button> FullscreenOffB;
    engine::Ref<engine::Text> MusicVolumeText;
    engine::Ref<engine::Text> EffectsVolumeText;
    // The label of each driving action's button, in the order of engine::DrivingAction.
    std::vector<engine::Ref<engine::Text>> KeyTexts;

    void Awake() override;
    void Update() override;

    void OnMoreSettings();
    void OnBackToSettings();
    void OnKeySettings();
    void OnBackFromKeys();
    // 1 full screen, 2 a window.
    void OnFullscreen(int choice);
    // One step up (+1) or down (-1), 0 to kVolumeSteps.
    void OnMusicVolume(int step);
    void OnEffectsVolume(int step);
    // The next key pressed drives action `action` (an engine::DrivingAction's number).
    void OnBindKey(int action);

    static void Describe(engine::TypeInfo<DesktopSettings>& t);

private:
    static engine::SettingsStore& Store();
    void RestoreVolumes();
    void RestoreKeys();
    void ShowFullscreen(bool fullscreen);
    void ShowVolumes();
    void ShowKeys();
    void StoreKeys();

    bool shownFullscreen_ = false;
    unsigned shownKeys_ = 0;
    bool shownCapture_ = false;
};

}  // namespace game
