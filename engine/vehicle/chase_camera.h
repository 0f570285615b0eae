#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace engine {

// The third-person camera that follows the registered player vehicle, moved in the late step so
// that it sees where the vehicle ended the frame. It sits Distance behind the vehicle along its
// heading and Height above it, and looks down by Pitch degrees. New values take effect from the
// next frame. Without a player vehicle it stays where it is.
class ChaseCamera : public Component {
public:
    float Height = 4;     // metres above the vehicle's origin
    float Distance = 10;  // metres behind it, along its heading on the ground plane
    float Pitch = 15;     // degrees down
    // How fast the camera closes on its place, per second; 0 follows rigidly.
    float Sharpness = 6;

    // The chase camera of the running scene (the first active one), or null.
    [[nodiscard]] static ChaseCamera* Active();

    void LateUpdate() override;

    static void Describe(TypeInfo<ChaseCamera>& t);
};

}  // namespace engine
