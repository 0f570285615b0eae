/*
 * Builds column-order matrices, with element (row, c) at m[c * 4 + row], for poses, cameras and
 * projections. The builders start from the identity a new Mat4 holds and overwrite only what
 * differs. Perspective and Orthographic both end with near at -1 and far at 1, as OpenGL's clip
 * volume expects.
 */
#include "engine/render/mat4.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

// The rotation's columns: where the x, y and z axes go.
void Axes(Quat q, Vec3& x, Vec3& y, Vec3& z) {
    x = q.Rotate({1, 0, 0});
    y = q.Rotate({0, 1, 0});
    z = q.Rotate({0, 0, 1});
}

}  // namespace

// The right-hand matrix acts first on a column vector, so a vertex goes through projection * view
// * pose. Summing into a separate result keeps a matrix multiplied by itself correct.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = sum;
        }
    return r;
}

Mat4 Mat4::FromPose(Vec3 p, Quat q, Vec3 s) {
    Vec3 x, y, z;
    Axes(q, x, y, z);
    // Scaling the rotated axes, not the world's, is what applies scale before rotation.
    x = x * s.x;
    y = y * s.y;
    z = z * s.z;
    Mat4 r;
    r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z;
    r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z;
    r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z;
    r.m[12] = p.x, r.m[13] = p.y, r.m[14] = p.z;
    return r;
}

Mat4 Mat4::View(Vec3 p, Quat q) {
    Vec3 x, y, z;
    Axes(q, x, y, z);
    // The transpose of the rotation, and the position brought into the camera's axes.
    Mat4 r;
    r.m[0] = x.x, r.m[4] = x.y, r.m[8] = x.z;
    r.m[1] = y.x, r.m[5] = y.y, r.m[9] = y.z;
    r.m[2] = z.x, r.m[6] = z.y, r.m[10] = z.z;
    // An unrotated camera at z = 5 gets -5 here, so a world point at z = 7 lands at view z = 2.
    r.m[12] = -x.Dot(p), r.m[13] = -y.Dot(p), r.m[14] = -z.Dot(p);
    return r;
}

Mat4 Mat4::Perspective(float fovDegrees, float aspect, float n, float f) {
    // Dividing by 360 halves the angle as it converts to radians: 90 degrees gives tan(45) and t =
    // 1.
    const float t = 1.0f / std::tan(fovDegrees * std::numbers::pi_v<float> / 360.0f);
    Mat4 r;
    r.m[0] = t / aspect;
    r.m[5] = t;
    r.m[10] = (f + n) / (f - n);
    // Copies view z into w for the perspective divide. With n = 1 and f = 3, z = 1 gives -1 / 1
    // and z = 3 gives 3 / 3.
    r.m[11] = 1;
    r.m[14] = -2 * f * n / (f - n);
    r.m[15] = 0;
    return r;
}

Mat4 Mat4::Orthographic(float halfWidth, float halfHeight, float n, float f) {
    Mat4 r;
    r.m[0] = 1 / halfWidth;
    r.m[5] = 1 / halfHeight;
    r.m[10] = 2 / (f - n);
    // With n = 1 and f = 3 depth is z - 2, so 1 maps to -1 and 3 to 1; w stays 1.
    r.m[14] = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::Ortho(float w, float h) {
    Mat4 r;
    r.m[0] = 2 / w;
    // The negative factor flips y: at height 600, y = 0 maps to 1 and y = 600 to -1.
    r.m[5] = -2 / h;
    r.m[12] = -1;
    r.m[13] = 1;
    return r;
}

}  // namespace engine
