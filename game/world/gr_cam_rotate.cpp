#include "game/world/gr_cam_rotate.h"

#include <numbers>

#include "engine/core/game_object.h"

namespace game {

void GRCamRotate::Update() {
    static const engine::Quat step =
        engine::Quat::AxisAngle({0, 1, 0}, DegreesPerFrame * std::numbers::pi_v<float> / 180);
    engine::GameObject& self = Owner();
    // Turned on the right: about the object's own up axis, wherever its parents point it.
    self.LocalRotation = (self.LocalRotation * step).Normalized();
}

namespace {
const bool registered = engine::RegisterComponent<GRCamRotate>("GRCamRotate");
}

}  // namespace game
