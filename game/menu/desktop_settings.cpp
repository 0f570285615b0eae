/*
 * Runs the menu page for full screen, volumes and driving keys. On waking it loads the stored
 * volumes and keys into the engine, then draws the page from the engine's state. The volume and
 * full-screen handlers change engine, store and page in one go, while binding a key merely starts
 * a capture. Its result, like a full-screen change made at the window, is noticed by Update, which
 * compares the engine's state with what was last shown.
 */
#include "game/menu/desktop_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/base/display_mode.h"
#include "engine/controls/key_bindings.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "game/state/settings_keys.h"

namespace game {
namespace {

constexpr std::string_view kWaitingForKey = "Press a key";

// Rounds instead of truncating: a step count divided and multiplied back as a float can land just
// below the whole number, and truncation would then lose a step.
int Steps(float volume) {
    return static_cast<int>(std::lround(volume * DesktopSettings::kVolumeSteps));
}

// Works from whole steps, so a volume of 0.7 gives 7 * 100 / 10 = 70 %.
std::string Percent(float volume) {
    return std::to_string(Steps(volume) * 100 / DesktopSettings::kVolumeSteps) + " %";
}

// Seeded with the full volume on the first run; a stored value out of range is brought into it.
float RestoredVolume(engine::SettingsStore& store, std::string_view key) {
    if (!store.HasKey(key)) store.SetInt(key, DesktopSettings::kVolumeSteps);
    // The clamp acts on the value in use and is not written back: a stored 14 plays as 10 steps,
    // volume 1.0, and stays 14 until the volume is next stepped.
    const int steps = std::clamp(store.GetInt(key), 0, DesktopSettings::kVolumeSteps);
    return static_cast<float>(steps) / DesktopSettings::kVolumeSteps;
}

// Just the sign of step counts: above 0 is one step up, anything else one down. At either end the
// clamp holds the value, so a step up from 10 stores 10 again.
float Stepped(float volume, int step, engine::SettingsStore& store, std::string_view key) {
    const int steps = std::clamp(Steps(volume) + (step > 0 ? 1 : -1), 0, DesktopSettings::kVolumeSteps);
    store.SetInt(key, steps);
    return static_cast<float>(steps) / DesktopSettings::kVolumeSteps;
}

// Each panel is tested by itself, so an unset one does not stop the other from switching.
void Switch(const engine::Ref<engine::GameObject>& off, const engine::Ref<engine::GameObject>& on) {
    if (off) off->SetActive(false);
    if (on) on->SetActive(true);
}

}  // namespace

engine::SettingsStore& DesktopSettings::Store() {
    return engine::World::Current().Store();
}

void DesktopSettings::Awake() {
    RestoreVolumes();
    // Keys are restored before ShowKeys, so the labels and the recorded version already include
    // the stored bindings.
    RestoreKeys();
    ShowFullscreen(engine::DisplayMode::Fullscreen());
    ShowVolumes();
    ShowKeys();
}

// The window's full screen changes by F11 too, and a key is bound by the window: the page follows.
void DesktopSettings::Update() {
    if (engine::DisplayMode::Fullscreen() != shownFullscreen_)
        ShowFullscreen(engine::DisplayMode::Fullscreen());
    const bool capturing = engine::KeyBindings::Capturing().has_value();
    // Storing has to come before ShowKeys, which records the new version; the other way round, the
    // change would look handled and not be saved. A capture that starts or ends without a new
    // version just redraws the labels.
    if (engine::KeyBindings::Version() != shownKeys_) StoreKeys();
    if (engine::KeyBindings::Version() != shownKeys_ || capturing != shownCapture_) ShowKeys();
}

void DesktopSettings::RestoreVolumes() {
    engine::AudioListener::MusicVolume = RestoredVolume(Store(), keys::MusicVolume);
    engine::AudioListener::EffectsVolume = RestoredVolume(Store(), keys::EffectsVolume);
}

void DesktopSettings::RestoreKeys() {
    for (int i = 0; i < engine::kDrivingActions; ++i) {
        const std::string stored = Store().GetString(keys::DrivingKeys[static_cast<size_t>(i)]);
        // An action with nothing stored keeps its present binding, and the loop goes on whatever
        // Bind returns.
        if (!stored.empty()) (void)engine::KeyBindings::Bind(static_cast<engine::DrivingAction>(i), stored);
    }
}

// The button of the mode in force is disabled, leaving the other one to press.
void DesktopSettings::ShowFullscreen(bool fullscreen) {
    shownFullscreen_ = fullscreen;
    if (FullscreenOnB) FullscreenOnB->Interactable = !fullscreen;
    if (FullscreenOffB) FullscreenOffB->Interactable = fullscreen;
}

void DesktopSettings::ShowVolumes() {
    if (MusicVolumeText) MusicVolumeText->Value = Percent(engine::AudioListener::MusicVolume);
    if (EffectsVolumeText) EffectsVolumeText->Value = Percent(engine::AudioListener::EffectsVolume);
}

void DesktopSettings::ShowKeys() {
    shownKeys_ = engine::KeyBindings::Version();
    const auto capturing = engine::KeyBindings::Capturing();
    shownCapture_ = capturing.has_value();
    // Stops at the shorter of the label list and the action count, so a list of either length
    // stays in range.
    for (size_t i = 0; i < KeyTexts.size() && i < static_cast<size_t>(engine::kDrivingActions); ++i) {
        if (!KeyTexts[i]) continue;
        const auto action = static_cast<engine::DrivingAction>(i);
        // With no capture running the optional is empty and equals no action, so the labels show
        // the bound keys.
        KeyTexts[i]->Value = capturing == action ? std::string(kWaitingForKey)
                                                 : std::string(engine::KeyBindings::Bound(action));
    }
}

// Writes the whole set, because the version tells that something changed but not which action.
void DesktopSettings::StoreKeys() {
    for (int i = 0; i < engine::kDrivingActions; ++i)
        Store().SetString(keys::DrivingKeys[static_cast<size_t>(i)],
                          std::string(engine::KeyBindings::Bound(static_cast<engine::DrivingAction>(i))));
}

void DesktopSettings::OnMoreSettings() {
    Switch(SettingPanel, DesktopSettingPanel);
}

void DesktopSettings::OnBackToSettings() {
    Switch(DesktopSettingPanel, SettingPanel);
}

void DesktopSettings::OnKeySettings() {
    Switch(DesktopSettingPanel, KeysPanel);
}

void DesktopSettings::OnBackFromKeys() {
    // Ends a pending capture first, so that a key pressed after leaving the page is not taken as a
    // binding.
    engine::KeyBindings::CancelCapture();
    Switch(KeysPanel, DesktopSettingPanel);
}

void DesktopSettings::OnFullscreen(int choice) {
    // Other numbers are dropped before they can reach the store.
    if (choice != 1 && choice != 2) return;
    Store().SetInt(keys::Fullscreen, choice);
    engine::DisplayMode::Request(choice == 1);
    // Shows the requested mode at once; if the window reports a different one, Update corrects the
    // buttons.
    ShowFullscreen(choice == 1);
}

void DesktopSettings::OnMusicVolume(int step) {
    engine::AudioListener::MusicVolume =
        Stepped(engine::AudioListener::MusicVolume, step, Store(), keys::MusicVolume);
    ShowVolumes();
}

void DesktopSettings::OnEffectsVolume(int step) {
    engine::AudioListener::EffectsVolume =
        Stepped(engine::AudioListener::EffectsVolume, step, Store(), keys::EffectsVolume);
    ShowVolumes();
}

void DesktopSettings::OnBindKey(int action) {
    if (action < 0 || action >= engine::kDrivingActions) return;
    // The range check above must precede this cast. The new key arrives later, through Update;
    // ShowKeys puts up the prompt now.
    engine::KeyBindings::StartCapture(static_cast<engine::DrivingAction>(action));
    ShowKeys();
}

void DesktopSettings::Describe(engine::TypeInfo<DesktopSettings>& t) {
    // The strings are the registered names, so renaming a member does not rename its entry.
    t.Field("SettingPanel", &DesktopSettings::SettingPanel)
        .Field("DesktopSettingPanel", &DesktopSettings::DesktopSettingPanel)
        .Field("KeysPanel", &DesktopSettings::KeysPanel)
        .Field("FullscreenOnB", &DesktopSettings::FullscreenOnB)
        .Field("FullscreenOffB", &DesktopSettings::FullscreenOffB)
        .Field("MusicVolumeText", &DesktopSettings::MusicVolumeText)
        .Field("EffectsVolumeText", &DesktopSettings::EffectsVolumeText)
        .Field("KeyTexts", &DesktopSettings::KeyTexts);
    t.Method("OnMoreSettings", &DesktopSettings::OnMoreSettings)
        .Method("OnBackToSettings", &DesktopSettings::OnBackToSettings)
        .Method("OnKeySettings", &DesktopSettings::OnKeySettings)
        .Method("OnBackFromKeys", &DesktopSettings::OnBackFromKeys)
        .Method("OnFullscreen", &DesktopSettings::OnFullscreen)
        .Method("OnMusicVolume", &DesktopSettings::OnMusicVolume)
        .Method("OnEffectsVolume", &DesktopSettings::OnEffectsVolume)
        .Method("OnBindKey", &DesktopSettings::OnBindKey);
}

namespace {
const bool registered = engine::RegisterComponent<DesktopSettings>("DesktopSettings");
}  // namespace

}  // namespace game
