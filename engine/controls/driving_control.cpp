/*
 * Turns points held over a widget into driving input. Start matches the Control text against a
 * fixed table once; Update then hit-tests the frame's contacts and hands the result to
 * DrivingInput, either as a button state or as a single hitch press. ContactOver does the hit test
 * and also serves other on-screen controls.
 */
#include "engine/controls/driving_control.h"

#include <array>
#include <string_view>

#include "engine/base/input.h"
#include "engine/base/log.h"
#include "engine/controls/driving_input.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"

namespace engine {

static const bool registered = RegisterComponent<DrivingControl>("DrivingControl");

void DrivingControl::Describe(TypeInfo<DrivingControl>& t) {
    t.Field("Control", &DrivingControl::Control).Field("Held", &DrivingControl::Held);
}

namespace {

struct ControlName {
    std::string_view Name;
    int Button;
};

// Lies outside the DrivingButton values, which start at 0, so Update must branch on it before
// casting button_ to an index.
constexpr int kHitch = -1;
constexpr std::array<ControlName, 6> kControls{{
    {"Throttle", static_cast<int>(DrivingButton::Throttle)},
    {"Brake", static_cast<int>(DrivingButton::Brake)},
    {"Left", static_cast<int>(DrivingButton::Left)},
    {"Right", static_cast<int>(DrivingButton::Right)},
    {"Handbrake", static_cast<int>(DrivingButton::Handbrake)},
    {"Hitch", kHitch},
}};

bool IsSelfOrBelow(const GameObject* hit, const GameObject& widget) {
    // A null hit skips the loop and gives false.
    for (const GameObject* o = hit; o; o = o->Parent())
        if (o == &widget) return true;
    return false;
}

}  // namespace

const Contact* ContactOver(const GameObject& widget, bool beganOnly) {
    if (!UiSystem::HasCurrent()) return nullptr;
    const UiSystem& ui = UiSystem::Current();
    for (const Contact& c : Input::Contacts()) {
        if (beganOnly && !c.Began) continue;
        if (IsSelfOrBelow(ui.HitTest(ui.ScreenToReferenceX(c.X), ui.ScreenToReferenceY(c.Y)), widget))
            return &c;
    }
    return nullptr;
}

bool PointerHeldOver(const GameObject& widget) {
    return ContactOver(widget, false) != nullptr;
}

void DrivingControl::Start() {
    for (const ControlName& c : kControls) {
        if (c.Name != Control) continue;
        button_ = c.Button;
        valid_ = true;
        return;
    }
    Log::Warning("DrivingControl " + Owner().Path() + ": unknown control \"" + Control +
                 "\" (Throttle, Brake, Left, Right, Handbrake, Hitch)");
}

void DrivingControl::Update() {
    if (!valid_) return;
    // Kept from the previous frame to find the moment of pressing: held over frames 0, 1, 1, 0
    // gives one hitch press.
    const bool wasHeld = Held;
    Held = PointerHeldOver(Owner());
    if (button_ == kHitch) {
        if (Held && !wasHeld) DrivingInput::PressHitch();
        return;
    }
    // Sent when up as well, so a release replaces the last report at once instead of waiting for
    // it to expire.
    DrivingInput::SetButton(static_cast<DrivingButton>(button_), Held);
}

}  // namespace engine
