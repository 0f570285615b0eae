/*
 * Turns a key press into a click on the Button of the same object, with the keys chosen by three
 * flags that Describe() exposes as fields.
 */
#include "engine/ui/button_shortcut.h"

#include "engine/base/input.h"
#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"

namespace engine {

void ButtonShortcut::Update() {
    // Keys going down together still make one click, since they fold into one condition.
    const bool pressed = (Back && Input::GetKeyDown(Key::Escape)) ||
                         (Pause && Input::GetKeyDown(Key::Pause)) ||
                         (FocusLost && Input::GetKeyDown(Key::FocusLost));
    if (!pressed) return;
    if (Button* button = Owner().GetComponent<Button>()) (void)button->Click();
}

void ButtonShortcut::Describe(TypeInfo<ButtonShortcut>& t) {
    t.Field("Back", &ButtonShortcut::Back)
        .Field("Pause", &ButtonShortcut::Pause)
        .Field("FocusLost", &ButtonShortcut::FocusLost);
}

namespace {
const bool registered = RegisterComponent<ButtonShortcut>("ButtonShortcut");
}  // namespace

}  // namespace engine
