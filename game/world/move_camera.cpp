#include "game/world/move_camera.h"

#include <numbers>

#include "engine/base/input.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace game {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180;
}

void MoveCamera::Update() {
    using engine::Input;
    using engine::Vec3;
    const Vec3 pointer{Input::MouseX(), Input::MouseY(), 0};
    // One origin for the three modes: a second press moves it for all of them.
    if (Input::GetMouseButtonDown(0)) {
        mouseOrigin = pointer;
        isRotating = true;
    }
    if (Input::GetMouseButtonDown(1)) {
        mouseOrigin = pointer;
        isPanning = true;
    }
    if (Input::GetMouseButtonDown(2)) {
        mouseOrigin = pointer;
        isZooming = true;
    }
    if (!Input::GetMouseButton(0)) isRotating = false;
    if (!Input::GetMouseButton(1)) isPanning = false;
    if (!Input::GetMouseButton(2)) isZooming = false;
    if (!isRotating && !isPanning && !isZooming) return;

    const engine::Camera* view = engine::Camera::Main();
    if (!view) return;
    // The conversion maps points, and viewport y runs up where screen y runs down: the offset is
    // the difference of the two points' viewport positions, so a pointer moved up counts as up.
    const Vec3 p = view->ScreenToViewportPoint(pointer) - view->ScreenToViewportPoint(mouseOrigin);

    engine::GameObject& self = Owner();
    // Turn, pan, zoom: the pan and the zoom of a frame go along the view its turn has left.
    if (isRotating) {
        engine::Quat rotation = self.Rotation();
        const Vec3 right = rotation.Rotate({1, 0, 0});
        rotation = engine::Quat::AxisAngle(right, -p.y * turnSpeed * kDegToRad) * rotation;
        rotation = engine::Quat::AxisAngle({0, 1, 0}, p.x * turnSpeed * kDegToRad) * rotation;
        self.SetRotation(rotation.Normalized());
    }
    if (isPanning)
        self.SetPosition(self.Position() + self.Rotation().Rotate({p.x * panSpeed, p.y * panSpeed, 0}));
    if (isZooming) self.SetPosition(self.Position() + self.Forward() * (p.y * zoomSpeed));
}

void MoveCamera::Describe(engine::TypeInfo<MoveCamera>& t) {
    t.Field("turnSpeed", &MoveCamera::turnSpeed)
        .Field("panSpeed", &MoveCamera::panSpeed)
        .Field("zoomSpeed", &MoveCamera::zoomSpeed)
        .Field("mouseOrigin", &MoveCamera::mouseOrigin)
        .Field("isPanning", &MoveCamera::isPanning)
        .Field("isRotating", &MoveCamera::isRotating)
        .Field("isZooming", &MoveCamera::isZooming);
}

namespace {
const bool registered = engine::RegisterComponent<MoveCamera>("MoveCamera");
}

}  // namespace game
