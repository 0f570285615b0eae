#pragma once

#include "engine/base/math.h"

namespace engine {

// A 4 x 4 matrix in column order, as OpenGL takes it. The world is left-handed (x right, y up, z
// forward), so the projection looks down +z.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    [[nodiscard]] Mat4 operator*(const Mat4& o) const;
    [[nodiscard]] const float* Data() const noexcept { return m; }

    // Translation, rotation and scale, applied scale first.
    [[nodiscard]] static Mat4 FromPose(Vec3 position, Quat rotation, Vec3 scale);
    // The view from a camera at this pose: the inverse of its unscaled pose.
    [[nodiscard]] static Mat4 View(Vec3 position, Quat rotation);
    // Vertical field of view in degrees; near and far in metres.
    [[nodiscard]] static Mat4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);
    // A box of view space, looking down +z as Perspective does: x and y from -half to half, z from
    // near to far (the view of a directional light).
    [[nodiscard]] static Mat4 Orthographic(float halfWidth, float halfHeight, float nearPlane,
                                           float farPlane);
    // Pixels with y down, from the top-left corner, to clip space.
    [[nodiscard]] static Mat4 Ortho(float width, float height);
};

}  // namespace engine
