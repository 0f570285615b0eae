/*
 * Checks which keys make a shortcut press its button, and that a button which is not interactable
 * or whose object is off stays unpressed. Each row of a table builds its own world with one
 * button, queues one key, runs a frame and looks at whether the button's sound is playing.
 */
#include "engine/ui/button_shortcut.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/app/platform.h"
#include "engine/audio/audio_source.h"
#include "engine/base/input.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

namespace {

using engine::Key;

// One row: the shortcut's settings, the key pressed, the button's state, and in Clicks whether a
// press must result.
struct ShortcutCase {
    const char* Name;
    bool Back, Pause, FocusLost;  // the keys the shortcut answers
    Key Pressed;
    bool Interactable, Active;
    bool Clicks;
};

// The last three rows answer all three keys, so a missing click there can't be put down to a flag
// that was left off.
constexpr ShortcutCase kCases[] = {
    {"back key on a back shortcut", true, false, false, Key::Escape, true, true, true},
    {"pause key on a back shortcut", true, false, false, Key::Pause, true, true, false},
    {"pause key on a pause shortcut", false, true, false, Key::Pause, true, true, true},
    {"focus lost on a focus shortcut", false, false, true, Key::FocusLost, true, true, true},
    {"focus lost on a back and pause shortcut", true, true, false, Key::FocusLost, true, true, false},
    {"Submit is never a shortcut", true, true, true, Key::Submit, true, true, false},
    {"not interactable", true, true, true, Key::Escape, false, true, false},
    {"its object off", true, true, true, Key::Escape, true, false, false},
};

// One button on a canvas whose click plays the sound on its own object, so a press is seen as that
// sound playing.
TEST(ButtonShortcut, PressesItsButtonOnItsKeysOnlyWhileThePlayerCouldPressIt) {
    for (const ShortcutCase& c : kCases) {
        SCOPED_TRACE(c.Name);
        // A new world for each row, so a sound started by an earlier row can't count as this one's
        // click.
        engine::World world;
        engine::Platform platform(world);
        world.ActivateScene(std::make_unique<engine::Scene>("ButtonShortcutTest", 0));
        engine::GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* o = world.CreateObject("Pause", canvas);
        o->AddComponent<engine::RectTransform>();
        o->AddComponent<engine::Image>();
        auto* sound = o->AddComponent<engine::AudioSource>();
        auto* button = o->AddComponent<engine::Button>();
        button->OnClick.push_back({});
        // The reference points into the vector, so nothing more may be added to OnClick while it
        // is in use.
        engine::CallBinding& play = button->OnClick.back();
        play.Target = o;
        play.TargetToken = o->Token();
        play.Type = "AudioSource";
        play.Method = "Play";
        button->Interactable = c.Interactable;
        auto* shortcut = o->AddComponent<engine::ButtonShortcut>();
        shortcut->Back = c.Back;
        shortcut->Pause = c.Pause;
        shortcut->FocusLost = c.FocusLost;
        // The object lives through one frame while active, and only then may be switched off, as a
        // button hidden during play would be.
        world.Frame(1.0 / 60);
        o->SetActive(c.Active);

        // The key is only queued here; the frame that follows delivers it.
        engine::Input::QueueKeyDown(c.Pressed);
        world.Frame(1.0 / 60);
        EXPECT_EQ(sound->IsPlaying(), c.Clicks);
    }
}

}  // namespace
