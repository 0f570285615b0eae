#include <gtest/gtest.h>

#include <memory>

#include "engine/app/platform.h"
#include "engine/audio/audio_source.h"
#include "engine/base/input.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"

namespace {

using engine::Button;
using engine::GameObject;
using engine::Input;
using engine::Key;

// A canvas with buttons side by side; each one's click plays the sound on its own object, so a
// click is seen as that sound playing.
class UiFocusTest : public ::testing::Test {
protected:
    UiFocusTest() {
        world.ActivateScene(std::make_unique<engine::Scene>("UiFocusTest", 0));
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }

    // Buttons get X 0, 200, 400 and so on in the order they are made, which is also the order the
    // focus is expected to take.
    Button* AddButton(const char* name) {
        GameObject* o = world.CreateObject(name, canvas);
        auto* rect = o->AddComponent<engine::RectTransform>();
        rect->X = 200.0f * static_cast<float>(count++);
        o->AddComponent<engine::Image>();
        o->AddComponent<engine::AudioSource>();
        auto* button = o->AddComponent<Button>();
        // The binding finds its receiver by object and token, and the function by the two strings,
        // so the object must carry the AudioSource added above.
        engine::CallBinding play;
        play.Target = o;
        play.TargetToken = o->Token();
        play.Type = "AudioSource";
        play.Method = "Play";
        button->OnClick.push_back(play);
        return button;
    }
    static bool Clicked(const Button* b) {
        return b->Owner().GetComponent<engine::AudioSource>()->IsPlaying();
    }
    // One call is one frame, so each press moves the focus by a single step.
    void Press(Key key) {
        Input::QueueKeyDown(key);
        world.Frame(1.0 / 60);
    }

    // The platform is built on the world, so the world must be declared first; it is then also
    // destroyed last.
    engine::World world;
    engine::Platform platform{world};
    GameObject* canvas = nullptr;
    int count = 0;
};

TEST_F(UiFocusTest, StepsThroughThePressableButtonsInDrawingOrderAndWraps) {
    Button* first = AddButton("First");
    Button* locked = AddButton("Locked");
    locked->Interactable = false;
    Button* hidden = AddButton("Hidden");
    hidden->Owner().SetActive(false);
    Button* last = AddButton("Last");
    engine::UiSystem& ui = platform.Ui();

    EXPECT_EQ(ui.Focused(), nullptr) << "nothing has the focus until it is moved";
    Press(Key::FocusNext);
    EXPECT_EQ(ui.Focused(), first);
    Press(Key::FocusNext);
    EXPECT_EQ(ui.Focused(), last) << "buttons that cannot be pressed are passed over";
    Press(Key::FocusNext);
    EXPECT_EQ(ui.Focused(), first);
    Press(Key::FocusPrevious);
    EXPECT_EQ(ui.Focused(), last);

    last->Interactable = false;
    // No frame runs between the change and this check, so Focused() itself has to notice that the
    // button is locked.
    EXPECT_EQ(ui.Focused(), nullptr) << "a button that can no longer be pressed loses the focus";
    Press(Key::FocusPrevious);
    EXPECT_EQ(ui.Focused(), first);
}

TEST_F(UiFocusTest, SubmitClicksTheFocusedButtonOnly) {
    Button* first = AddButton("First");
    Button* second = AddButton("Second");
    Press(Key::Submit);
    EXPECT_FALSE(Clicked(first) || Clicked(second)) << "with no focus, Submit presses nothing";

    // The first press focuses First and the second moves on to Second.
    Press(Key::FocusNext);
    Press(Key::FocusNext);
    EXPECT_FALSE(Clicked(second)) << "moving the focus is no click";
    Press(Key::Submit);
    EXPECT_TRUE(Clicked(second));
    EXPECT_FALSE(Clicked(first));
}

TEST_F(UiFocusTest, SubmitOnACoveredButtonDoesNothing) {
    Button* under = AddButton("Under");
    // The focus is taken before the panel exists, so the cover has to be noticed at Submit and not
    // when the focus moves.
    Press(Key::FocusNext);
    // A panel over the whole canvas takes the hit, as it would take a player's click.
    GameObject* panel = world.CreateObject("Panel", canvas);
    panel->AddComponent<engine::Image>();
    Press(Key::Submit);
    EXPECT_FALSE(Clicked(under));
}

// A notice that waits to be closed takes the focus while it shows, so Enter (a pad's A) closes it
// without a Tab first; once it is gone the focus is free again, and a focus the player moved is
// not taken from them.
TEST_F(UiFocusTest, AButtonThatTakesTheFocusGetsItWhileItShowsAndNobodyHasIt) {
    Button* other = AddButton("Other");
    Button* notice = AddButton("Notice");
    notice->TakesFocus = true;
    notice->Owner().SetActive(false);
    engine::UiSystem& ui = platform.Ui();
    Press(Key::FocusNext);
    EXPECT_EQ(ui.Focused(), other);
    notice->Owner().SetActive(true);
    world.Frame(1.0 / 60);
    EXPECT_EQ(ui.Focused(), other) << "the player's focus stays where they put it";

    notice->Owner().SetActive(false);
    world.Frame(1.0 / 60);
    other->Owner().SetActive(false);
    world.Frame(1.0 / 60);
    notice->Owner().SetActive(true);
    world.Frame(1.0 / 60);
    EXPECT_EQ(ui.Focused(), notice);
    Press(Key::Submit);
    EXPECT_TRUE(Clicked(notice));
    notice->Owner().SetActive(false);
    world.Frame(1.0 / 60);
    EXPECT_EQ(ui.Focused(), nullptr);
}

}  // namespace
