#include "engine/base/math.h"

#include <numbers>

namespace engine {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// Below this cosine of the pitch the float quaternion no longer tells yaw from roll.
constexpr double kGimbalCos = 1e-6;

// Angles of a half turn come back as 180, never -180: a float quaternion of 180 degrees lands a
// hair either side of the seam, and scene files write the half turn as 180.
double FoldHalfTurn(double degrees) {
    constexpr double kSeamSlack = 1e-4;
    return degrees <= -180 + kSeamSlack ? degrees + 360 : degrees;
}

}  // namespace

Quat Quat::AxisAngle(Vec3 axis, float radians) {
    Vec3 n = axis.Normalized();
    float s = std::sin(radians / 2);
    return {n.x * s, n.y * s, n.z * s, std::cos(radians / 2)};
}

Quat Quat::Euler(Vec3 degrees) {
    Quat qx = AxisAngle({1, 0, 0}, degrees.x * kDegToRad);
    Quat qy = AxisAngle({0, 1, 0}, degrees.y * kDegToRad);
    Quat qz = AxisAngle({0, 0, 1}, degrees.z * kDegToRad);
    return (qy * qx * qz).Normalized();
}

Vec3 Quat::ToEuler() const {
    // Inverse of Euler(), for R = Ry(yaw) Rx(pitch) Rz(roll), read off the matrix entries of the
    // quaternion. Doubles, and pitch by atan2 rather than asin, keep the angles to the file's
    // decimals up to steep pitches, where float products and asin lose them.
    const double qx = x, qy = y, qz = z, qw = w;
    const double sinPitch = 2 * (qw * qx - qy * qz);
    const double r10 = 2 * (qx * qy + qw * qz);
    const double r11 = 1 - 2 * (qx * qx + qz * qz);
    const double cosPitch = std::hypot(r10, r11);
    const double pitch = std::atan2(sinPitch, cosPitch);
    double yaw = 0;
    double roll = 0;
    if (cosPitch > kGimbalCos) {
        yaw = std::atan2(2 * (qx * qz + qw * qy), 1 - 2 * (qx * qx + qy * qy));
        roll = std::atan2(r10, r11);
    } else {
        // Looking straight up or down, yaw and roll turn about the same axis: all of it is yaw.
        const double r01 = 2 * (qx * qy - qw * qz);
        const double r00 = 1 - 2 * (qy * qy + qz * qz);
        yaw = std::atan2(sinPitch > 0 ? r01 : -r01, r00);
    }
    constexpr double kRadToDeg = 180 / std::numbers::pi;
    return {static_cast<float>(pitch * kRadToDeg), static_cast<float>(FoldHalfTurn(yaw * kRadToDeg)),
            static_cast<float>(FoldHalfTurn(roll * kRadToDeg))};
}

Vec3 Quat::Rotate(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = u.Cross(v) * 2.0f;
    return v + t * w + u.Cross(t);
}

Quat Quat::Normalized() const {
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len == 0) return {};
    return {x / len, y / len, z / len, w / len};
}

}  // namespace engine
