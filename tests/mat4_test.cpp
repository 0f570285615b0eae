#include "engine/render/mat4.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Clip space to normalised device coordinates, for a point.
Vec3 Project(const Mat4& m, Vec3 p) {
    const float* a = m.Data();
    const float x = a[0] * p.x + a[4] * p.y + a[8] * p.z + a[12];
    const float y = a[1] * p.x + a[5] * p.y + a[9] * p.z + a[13];
    const float z = a[2] * p.x + a[6] * p.y + a[10] * p.z + a[14];
    const float w = a[3] * p.x + a[7] * p.y + a[11] * p.z + a[15];
    return {x / w, y / w, z / w};
}

TEST(Mat4, PoseScalesFirstThenRotatesThenMoves) {
    // A unit box stretched along its own y, then laid over by a quarter turn about z: its long
    // axis ends up across x (as a wheel's axle does in the scenes).
    const Mat4 m = Mat4::FromPose({10, 0, 0}, Quat::Euler({0, 0, 90}), {1, 4, 1});
    const Vec3 tip = Project(m, {0, 0.5f, 0});
    EXPECT_NEAR(tip.x, 8, 1e-4);
    EXPECT_NEAR(tip.y, 0, 1e-4);
}

TEST(Mat4, CameraSeesAheadWithTheRightSideOnTheRight) {
    // A camera 10 m behind the origin looking along +z, yawed to no side.
    const Mat4 viewProjection =
        Mat4::Perspective(60, 16.0f / 9.0f, 0.1f, 1000) * Mat4::View({0, 0, -10}, Quat());
    const Vec3 centre = Project(viewProjection, {0, 0, 0});
    EXPECT_NEAR(centre.x, 0, 1e-5);
    EXPECT_NEAR(centre.y, 0, 1e-5);
    EXPECT_GT(centre.z, -1);
    EXPECT_LT(centre.z, 1);
    EXPECT_GT(Project(viewProjection, {1, 0, 0}).x, 0);
    EXPECT_GT(Project(viewProjection, {0, 1, 0}).y, 0);
    // Behind the camera: outside the depth range.
    const float* a = viewProjection.Data();
    EXPECT_LT(a[3] * 0 + a[7] * 0 + a[11] * -20 + a[15], 0);
    // Nearer is smaller in depth.
    EXPECT_LT(Project(viewProjection, {0, 0, -5}).z, centre.z);
}

TEST(Mat4, ViewUndoesTheCameraPose) {
    const Vec3 eye{3, 5, -7};
    const Quat look = Quat::Euler({15, 40, 0});
    const Mat4 round = Mat4::View(eye, look) * Mat4::FromPose(eye, look, {1, 1, 1});
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(round.Data()[i], (i % 5 == 0) ? 1 : 0, 1e-5) << i;
}

TEST(Mat4, OrthoMapsPixelsWithYDown) {
    const Mat4 m = Mat4::Ortho(1280, 720);
    const Vec3 topLeft = Project(m, {0, 0, 0});
    const Vec3 bottomRight = Project(m, {1280, 720, 0});
    EXPECT_NEAR(topLeft.x, -1, 1e-6);
    EXPECT_NEAR(topLeft.y, 1, 1e-6);
    EXPECT_NEAR(bottomRight.x, 1, 1e-6);
    EXPECT_NEAR(bottomRight.y, -1, 1e-6);
}

}  // namespace
}  // namespace engine
