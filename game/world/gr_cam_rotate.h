#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace game {

// Turns its object slowly about its own vertical axis: on the pivot of a camera rig, the camera
// circles what the pivot stands over. The turn is a fixed step per frame, so its pace follows the
// frame rate (18 degrees a second at 60 frames a second) and it goes on while game time is slowed.
class GRCamRotate : public engine::Component {
public:
    static constexpr float DegreesPerFrame = 0.3f;

    void Update() override;

    static void Describe(engine::TypeInfo<GRCamRotate>&) {}
};

}  // namespace game
