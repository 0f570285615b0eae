/*
 * Builds, inverts and applies rotation quaternions: angles in degrees become one quaternion per
 * axis, whose product is normalised.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <numbers>

namespace engine {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}

Quat Quat::AxisAngle(Vec3 axis, float radians) {
    Vec3 n = axis.Normalized();
    float s = std::sin(radians / 2);
    // Half angles: 90 degrees about z gives z = w = 0.707.
    return {n.x * s, n.y * s, n.z * s, std::cos(radians / 2)};
}

Quat Quat::Euler(Vec3 degrees) {
    Quat qx = AxisAngle({1, 0, 0}, degrees.x * kDegToRad);
    Quat qy = AxisAngle({0, 1, 0}, degrees.y * kDegToRad);
    Quat qz = AxisAngle({0, 0, 1}, degrees.z * kDegToRad);
    return (qy * qx * qz).Normalized();
}

Vec3 Quat::ToEuler() const {
    // Inverse of Euler(): yaw (y), pitch (x), roll (z) for the order z, x, y.
    float sinPitch = std::clamp(2 * (w * x - y * z), -1.0f, 1.0f);
    // Rounding can push the sine past 1, where asin gives NaN, hence the clamp.
    float pitch = std::asin(sinPitch);
    float yaw = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y));
    float roll = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z));
    return Vec3{pitch, yaw, roll} / kDegToRad;
}

Vec3 Quat::Rotate(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = u.Cross(v) * 2.0f;
    // Equals the full product q v q⁻¹ only for a unit quaternion.
    return v + t * w + u.Cross(t);
}

Quat Quat::Normalized() const {
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    // Avoids dividing by zero.
    if (len == 0) return {};
    return {x / len, y / len, z / len, w / len};
}

}  // namespace engine
