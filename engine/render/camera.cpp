/*
 * Chooses the camera to draw through and converts points between world, screen and viewport. Main
 * and Drawing search the current World's cameras afresh on every call, so no choice is cached.
 * WorldToScreenPoint takes its field from VerticalFieldOfView, so its pixels follow the widening
 * on narrow screens.
 */
#include "engine/render/camera.h"

#include <cmath>
#include <numbers>

#include "engine/base/screen.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

Camera* Camera::Main() {
    if (!World::HasCurrent()) return nullptr;
    for (Component* c : World::Current().ComponentsOf<Camera>())
        if (c->IsAlive() && c->IsActiveAndEnabled() && c->Owner().CompareTag(MainCameraTag))
            return static_cast<Camera*>(c);
    return nullptr;
}

const Camera* Camera::Drawing() {
    if (!World::HasCurrent()) return nullptr;
    const Camera* best = Main();
    for (Component* c : World::Current().ComponentsOf<Camera>()) {
        if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
        const auto* camera = static_cast<const Camera*>(c);
        // The strict comparison keeps the main camera on equal depth; with no main camera, the
        // first active one starts as best.
        if (!best || camera->Depth > best->Depth) best = camera;
    }
    return best;
}

float Camera::VerticalFieldOfView(float aspect) const {
    if (FrameAspect <= 0 || aspect <= 0 || aspect >= FrameAspect) return FieldOfView;
    constexpr float toRadians = std::numbers::pi_v<float> / 180;
    // Width follows halfTan * aspect, so the tangent is scaled, not the angle: 60 degrees framed
    // for aspect 2 becomes about 98.2 at aspect 1.
    const float halfTan = std::tan(FieldOfView * toRadians / 2) * FrameAspect / aspect;
    return 2 * std::atan(halfTan) / toRadians;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const GameObject& eye = Owner();
    const Vec3 view = eye.Rotation().Inverse().Rotate(world - eye.Position());
    const float width = Screen::Width(), height = Screen::Height();
    const float halfTan = std::tan(VerticalFieldOfView(width / height) * std::numbers::pi_v<float> / 360);
    // A point in the camera's own plane has no place on the screen; far off to the side stands in.
    const float depth = std::abs(view.z) > 1e-6f ? view.z : 1e-6f;
    const float focal = height / 2 / halfTan;
    return {width / 2 + focal * view.x / depth, height / 2 - focal * view.y / depth, view.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
    return {screen.x / Screen::Width(), 1 - screen.y / Screen::Height(), screen.z};
}

void Camera::Describe(TypeInfo<Camera>& t) {
    t.Field("FieldOfView", &Camera::FieldOfView)
        .Field("FrameAspect", &Camera::FrameAspect)
        .Field("Depth", &Camera::Depth)
        .Field("CullBackFaces", &Camera::CullBackFaces)
        .Field("HiddenTag", &Camera::HiddenTag);
}

namespace {
const bool registered = RegisterComponent<Camera>("Camera");
}

}  // namespace engine
