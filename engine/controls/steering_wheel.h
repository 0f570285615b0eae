#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace engine {

// The on-screen steering wheel on a UI widget: a press on it (the mouse or a finger) grabs the
// wheel, and that point's turn about the widget's centre turns it (clockwise steers right), up to MaxAngle
// either way. Let go, it turns back to the centre. Its widget is drawn turned by the same angle. It
// steers only while the wheel is the selected steering source.
class SteeringWheel : public Component {
public:
    float MaxAngle = 270;     // degrees of the wheel's turn for full lock
    float ReturnSpeed = 360;  // degrees per second back to the centre once let go

    // Kept by the wheel: its turn in degrees, clockwise positive.
    float Angle = 0;

    // Which on-screen source steers, for the game's control switch and scene bindings.
    void UseWheel();
    void UseArrows();

    void Update() override;

    static void Describe(TypeInfo<SteeringWheel>& t);

private:
    bool grabbed_ = false;
    int pointer_ = 0;  // the point that holds it: the mouse or a finger (Contact::Pointer)
    float lastPointerAngle_ = 0;
};

}  // namespace engine
