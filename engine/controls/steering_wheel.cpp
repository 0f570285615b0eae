#include "engine/controls/steering_wheel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/input.h"
#include "engine/controls/driving_control.h"
#include "engine/controls/driving_input.h"
#include "engine/core/game_object.h"
#include "engine/time/clock.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

static const bool registered = RegisterComponent<SteeringWheel>("SteeringWheel");

void SteeringWheel::Describe(TypeInfo<SteeringWheel>& t) {
    t.Field("MaxAngle", &SteeringWheel::MaxAngle)
        .Field("ReturnSpeed", &SteeringWheel::ReturnSpeed)
        .Field("Angle", &SteeringWheel::Angle)
        .Method("UseWheel", &SteeringWheel::UseWheel)
        .Method("UseArrows", &SteeringWheel::UseArrows);
}

void SteeringWheel::UseWheel() {
    DrivingInput::SetSteeringSource(SteeringSource::Wheel);
}

void SteeringWheel::UseArrows() {
    DrivingInput::SetSteeringSource(SteeringSource::Arrows);
}

namespace {

constexpr float kRadToDeg = 180 / std::numbers::pi_v<float>;

// Reference pixels run y down, so a growing angle turns clockwise on the screen.
float PointAngle(const GameObject& widget, float screenX, float screenY) {
    const UiSystem& ui = UiSystem::Current();
    const UiRect rect = WidgetRect(widget);
    const float x = ui.ScreenToReferenceX(screenX) - rect.CenterX();
    const float y = ui.ScreenToReferenceY(screenY) - rect.CenterY();
    return std::atan2(y, x) * kRadToDeg;
}

const Contact* HeldContact(int pointer) {
    for (const Contact& c : Input::Contacts())
        if (c.Pointer == pointer) return &c;
    return nullptr;
}

// The shortest turn from one angle to another, -180 to 180 degrees.
float Turn(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace

void SteeringWheel::Update() {
    const Contact* grip = grabbed_ ? HeldContact(pointer_) : nullptr;
    if (!grip) {
        grip = ContactOver(Owner(), true);
        if (grip) lastPointerAngle_ = PointAngle(Owner(), grip->X, grip->Y);
    }
    grabbed_ = grip != nullptr;
    if (grip) {
        pointer_ = grip->Pointer;
        const float now = PointAngle(Owner(), grip->X, grip->Y);
        Angle = std::clamp(Angle + Turn(lastPointerAngle_, now), -MaxAngle, MaxAngle);
        lastPointerAngle_ = now;
    } else {
        // The wheel springs back in real time, so a slowed game does not leave it turned.
        const float back = ReturnSpeed * Time::UnscaledDeltaTime();
        Angle = std::abs(Angle) <= back ? 0 : Angle - std::copysign(back, Angle);
    }
    DrivingInput::SetWheel(MaxAngle > 0 ? Angle / MaxAngle : 0);
    // Drawn turned as it steers, so the player sees the wheel follow the thumb.
    if (auto* rect = Owner().GetComponent<RectTransform>()) rect->Rotation = Angle;
}

}  // namespace engine
