/*
 * Finds cameras by scanning the current world's components, and converts screen points to viewport
 * units. Main settles on the first match, and Drawing starts from that result before scanning
 * again for a greater depth. No result is cached, so switching a camera on or off shows in the
 * next call.
 */
#include "engine/render/camera.h"

#include "engine/base/screen.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

Camera* Camera::Main() {
    if (!World::HasCurrent()) return nullptr;
    for (Component* c : World::Current().AllComponents()) {
        if (!c || !c->IsActiveAndEnabled() || !c->Owner().CompareTag(MainCameraTag)) continue;
        if (auto* camera = dynamic_cast<Camera*>(c)) return camera;
    }
    return nullptr;
}

const Camera* Camera::Drawing() {
    if (!World::HasCurrent()) return nullptr;
    const Camera* best = Main();
    for (Component* c : World::Current().AllComponents()) {
        if (!c || !c->IsActiveAndEnabled()) continue;
        const auto* camera = dynamic_cast<const Camera*>(c);
        // Strictly greater, so a tie keeps the earlier choice; without a main camera that is the
        // first one found.
        if (camera && (!best || camera->Depth > best->Depth)) best = camera;
    }
    return best;
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
    // On a screen 600 pixels high, y = 150 becomes 0.75.
    return {screen.x / Screen::Width(), 1 - screen.y / Screen::Height(), screen.z};
}

void Camera::Describe(TypeInfo<Camera>& t) {
    t.Field("FieldOfView", &Camera::FieldOfView)
        .Field("Depth", &Camera::Depth)
        .Field("CullBackFaces", &Camera::CullBackFaces)
        .Field("HiddenTag", &Camera::HiddenTag);
}

namespace {
const bool registered = RegisterComponent<Camera>("Camera");
}

}  // namespace engine
