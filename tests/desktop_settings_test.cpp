/*
 * Checks the key bindings and the menu's desktop settings page: volumes, full screen and driving
 * keys. The fixture opens an in-memory store, loads the real menu scene and hands back its
 * DesktopSettings, on which the tests call the handlers directly. Results are read in three
 * places: the store, the page's texts and buttons, and the static state of AudioListener,
 * DisplayMode and KeyBindings. That static state is not part of the fixture's world, so it
 * outlives a test. Values to be restored must be in the store before Open().
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/app/application.h"
#include "engine/app/platform.h"
#include "engine/audio/audio_source.h"
#include "engine/base/display_mode.h"
#include "engine/base/log.h"
#include "engine/controls/key_bindings.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "engine/ui/widgets.h"
#include "game/menu/desktop_settings.h"
#include "game/state/game_state.h"

namespace {

using engine::DrivingAction;
using engine::KeyBindings;

// One key per action: binding a key that another action has moves that action to the freed key,
// a name that is no key name changes nothing, and a key is taken only while an action waits.
TEST(KeyBindings, OneKeyPerActionAndOnlyWhileAnActionWaits) {
    KeyBindings::Reset();
    EXPECT_EQ(KeyBindings::Bound(DrivingAction::Throttle), "Up");
    EXPECT_EQ(KeyBindings::Bound(DrivingAction::Hitch), "H");

    const unsigned before = KeyBindings::Version();
    EXPECT_TRUE(KeyBindings::Bind(DrivingAction::Throttle, "Space"));
    EXPECT_EQ(KeyBindings::Bound(DrivingAction::Throttle), "Space");
    // Space was the handbrake's key, so the two actions swap: Throttle gets Space and Handbrake
    // gets Up, which Throttle gave up.
    EXPECT_EQ(KeyBindings::Bound(DrivingAction::Handbrake), "Up");
    EXPECT_NE(KeyBindings::Version(), before);

    // Empty, holding a control character, or too long: each is refused and Left keeps its key.
    for (const char* bad : {"", "a\nb", "\x1b[2J", "a-name-far-too-long-for-any-key-of-a-keyboard"}) {
        EXPECT_FALSE(KeyBindings::Bind(DrivingAction::Left, bad)) << bad;
        EXPECT_EQ(KeyBindings::Bound(DrivingAction::Left), "Left");
    }

    // No action is waiting, so this key is dropped; the same key offered after StartCapture is
    // bound.
    KeyBindings::Offer("J");
    EXPECT_EQ(KeyBindings::Bound(DrivingAction::Hitch), "H");
    KeyBindings::StartCapture(DrivingAction::Hitch);
    KeyBindings::Offer("J");
    EXPECT_EQ(KeyBindings::Bound(DrivingAction::Hitch), "J");
    // One key ends the capture, so the next key pressed is not taken as a binding too.
    EXPECT_FALSE(KeyBindings::Capturing().has_value());
    KeyBindings::StartCapture(DrivingAction::Brake);
    KeyBindings::CancelCapture();
    KeyBindings::Offer("K");
    EXPECT_EQ(KeyBindings::Bound(DrivingAction::Brake), "Down");

    KeyBindings::Reset();
    EXPECT_EQ(KeyBindings::Bound(DrivingAction::Throttle), "Up");
    EXPECT_EQ(KeyBindings::Bound(DrivingAction::Handbrake), "Space");
}

// The menu's page of desktop settings on the real menu scene, with what the store holds.
class DesktopSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::ResetGameState();
        engine::Log::SetEcho(false);
        world.Store().OpenInMemory();
        world.SetBuildList(engine::Application::LoadBuildList(engine::Application::DefaultBuildList()));
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    // Runs one frame after loading, so tests see the page as it stands after a first update. A
    // missing page throws because gtest's ASSERT macros need a function returning void.
    game::DesktopSettings& Open() {
        world.LoadSceneNow("MainMenu");
        world.Frame(1.0 / 60);
        auto* settings = world.FindObjectOfType<game::DesktopSettings>();
        if (!settings) throw std::logic_error("no desktop settings in the menu");
        return *settings;
    }

    // Declared before `platform`, which takes a reference to it: members are built in this order
    // and destroyed in reverse.
    engine::World world;
    engine::Platform platform{world};
};

TEST_F(DesktopSettingsTest, VolumesAreSeededFullRestoredInRangeAndSteppedIntoTheStore) {
    struct Case {
        std::optional<int> stored;
        float restored;
        const char* shown;
    };
    // Volumes are stored in tenths: 3 restores as 0.3 and shows "30 %". Values outside 0 to 10 are
    // clamped, so 99 gives 1.0 and -4 gives 0.0, and an absent key counts as full.
    for (const Case& c : {Case{std::nullopt, 1.0f, "100 %"}, Case{3, 0.3f, "30 %"}, Case{99, 1.0f, "100 %"},
                          Case{-4, 0.0f, "0 %"}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        // Starts each case on an empty store, so that no volume is carried over from the case
        // before.
        world.Store().OpenInMemory();
        if (c.stored) world.Store().SetInt("MusicVolume", *c.stored);
        game::DesktopSettings& settings = Open();
        EXPECT_FLOAT_EQ(engine::AudioListener::MusicVolume, c.restored);
        EXPECT_EQ(settings.MusicVolumeText->Value, c.shown);
        // Never set by the test: the page itself writes the full volume for a missing key.
        EXPECT_EQ(world.Store().GetInt("EffectsVolume"), 10);
    }
    world.Store().OpenInMemory();
    game::DesktopSettings& settings = Open();
    settings.OnMusicVolume(-1);
    settings.OnMusicVolume(-1);
    EXPECT_FLOAT_EQ(engine::AudioListener::MusicVolume, 0.8f);
    EXPECT_EQ(world.Store().GetInt("MusicVolume"), 8);
    EXPECT_EQ(settings.MusicVolumeText->Value, "80 %");
    // Twelve steps down from 10 go past the end, so this also checks that the volume stops at 0.
    for (int i = 0; i < 12; ++i)
        settings.OnEffectsVolume(-1);
    EXPECT_FLOAT_EQ(engine::AudioListener::EffectsVolume, 0.0f);
    EXPECT_EQ(world.Store().GetInt("EffectsVolume"), 0);
    // The Sound switch is the garage's own and untouched by the volumes.
    EXPECT_EQ(world.Store().GetInt("Sound"), 2);
    EXPECT_FALSE(engine::AudioListener::Pause);
}

TEST_F(DesktopSettingsTest, FullScreenIsStoredAndAskedOfTheWindowAndTheButtonInForceIsOff) {
    game::DesktopSettings& settings = Open();
    EXPECT_FALSE(settings.FullscreenOffB->Interactable);
    settings.OnFullscreen(1);
    EXPECT_EQ(world.Store().GetInt("Fullscreen"), 1);
    // Taking the request also clears it, so the later check after OnFullscreen(7) sees a request
    // only if that call made one.
    EXPECT_EQ(engine::DisplayMode::TakeRequest(), std::optional<bool>(true));
    EXPECT_FALSE(settings.FullscreenOnB->Interactable);
    EXPECT_TRUE(settings.FullscreenOffB->Interactable);
    settings.OnFullscreen(7);
    EXPECT_EQ(world.Store().GetInt("Fullscreen"), 1);
    EXPECT_FALSE(engine::DisplayMode::TakeRequest().has_value());
    // A change the window makes itself (F11) shows on the page at the next frame.
    engine::DisplayMode::Shown(false);
    // The page's buttons are checked after a frame, as it is the frame that brings them in line
    // with the window.
    world.Frame(1.0 / 60);
    EXPECT_FALSE(settings.FullscreenOffB->Interactable);
}

TEST_F(DesktopSettingsTest, KeysAreRestoredFromTheStoreAndABindingMadeIsStored) {
    world.Store().SetString("KeyThrottle", "W");
    // The newline makes this no key name, so restoring it must leave Hitch on its default H.
    world.Store().SetString("KeyHitch", "not\na key");
    game::DesktopSettings& settings = Open();
    EXPECT_EQ(KeyBindings::Bound(DrivingAction::Throttle), "W");
    EXPECT_EQ(KeyBindings::Bound(DrivingAction::Hitch), "H");
    EXPECT_EQ(settings.KeyTexts[0]->Value, "W");

    // Index 5 is the hitch, as the KeyHitch check below shows. The frame after the call brings up
    // the prompt; the one after Offer has the new key on the page and in the store.
    settings.OnBindKey(5);
    world.Frame(1.0 / 60);
    EXPECT_EQ(settings.KeyTexts[5]->Value, "Press a key");
    KeyBindings::Offer("G");
    world.Frame(1.0 / 60);
    EXPECT_EQ(settings.KeyTexts[5]->Value, "G");
    EXPECT_EQ(world.Store().GetString("KeyHitch"), "G");
    settings.OnBindKey(6);
    EXPECT_FALSE(KeyBindings::Capturing().has_value());
}

}  // namespace
