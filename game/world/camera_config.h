#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace game {

// The chase camera's view for the truck it sits on. Each truck of the driving scene carries one: the
// least view, of the truck alone, which the camera widens by itself to the rig it measures (a
// trailer hitched, or waiting close behind). It acts once per scene load, half a second of game
// time after its first frame: by then the driving scene has registered the truck, and the chase
// camera follows it.
class CameraConfig : public engine::Component {
public:
    // The chase camera's least height, distance and pitch, in its own terms (metres, metres, degrees).
    float Hight = 0;
    float Distance = 0;
    float TpsPitchAngle = 0;

    void Start() override;
    // Gives the three values to the active chase camera; without one it does nothing.
    void Cam();

    static void Describe(engine::TypeInfo<CameraConfig>& t);

    static constexpr double DelaySeconds = 0.5;
};

}  // namespace game
