#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace engine {

// A view of the scene from its object, drawn over the whole screen. The main camera is the one the
// player sees through: the first enabled camera on an object tagged "MainCamera" that is active in
// the scene.
class Camera : public Component {
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    float FieldOfView = 60;  // vertical, degrees
    // The aspect (width over height) that FieldOfView is chosen for. On a narrower screen the
    // vertical field widens so that the view keeps the width it has at this aspect, and what is
    // framed for a wide screen stays in view on a squarer one; a wider screen sees more at the
    // sides. 0: the vertical field holds on every screen.
    float FrameAspect = 0;
    // Of the cameras active in the scene, the one with the greatest depth is drawn (the main camera
    // among equals): a view switched on over the main one takes its place while it is on.
    float Depth = 0;
    // Faces seen from behind are passed over. Every mesh is closed (a plane has two sides), so from
    // outside this hides nothing and spares a software renderer the hidden half of each shape; a
    // view from inside a closed model (a cab) looks out through its walls. Off draws both sides.
    bool CullBackFaces = true;
    // Objects with this tag are not drawn through this camera (none when empty): a view from inside
    // a cab leaves out the cab's own windows.
    std::string HiddenTag;

    // The main camera of the running scene, or null.
    [[nodiscard]] static Camera* Main();

    // The camera the screen is drawn through, or null.
    [[nodiscard]] static const Camera* Drawing();

    // The vertical field of view, in degrees, drawn on a screen of this aspect (width over height).
    [[nodiscard]] float VerticalFieldOfView(float aspect) const;

    // A world point to screen pixels (x right, y down from the top-left corner) on the Screen's
    // size; z is its distance ahead of the camera in metres, negative behind it.
    [[nodiscard]] Vec3 WorldToScreenPoint(Vec3 world) const;

    // Screen pixels (x right, y down from the top-left corner) to viewport units: 0 to 1 across
    // the camera's view, from its bottom-left corner, x to the right and y up, so that a point
    // higher on the screen has the larger y. z is passed through.
    [[nodiscard]] Vec3 ScreenToViewportPoint(Vec3 screen) const;

    static void Describe(TypeInfo<Camera>& t);
};

}  // namespace engine
