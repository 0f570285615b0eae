#include "engine/render/mesh_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/case_names.h"

namespace {

using engine::MeshBuilder;
using engine::MeshVertex;
using engine::Quat;
using engine::ShapePose;
using engine::Vec3;

Vec3 WoundNormal(const MeshVertex* t) {
    return (t[1].Position - t[0].Position).Cross(t[2].Position - t[0].Position);
}

// The renderer passes over faces seen from behind, so every shape must be closed and wound outwards:
// each triangle's winding agrees with its normal, and the winding normals, weighted by area, sum to
// nothing (an open side or an inward face leaves a remainder).
class ClosedShape : public testing::TestWithParam<const char*> {};

TEST_P(ClosedShape, IsWoundOutwardsWithNoOpenSide) {
    MeshBuilder builder;
    ShapePose pose;
    pose.Position = {3, -1, 2};
    pose.Size = {2, 0.5f, 4};
    pose.Rotation = Quat::Euler({20, 45, 10});
    ASSERT_TRUE(builder.Add(GetParam(), pose, {1, 1, 1}, 12));
    const std::vector<MeshVertex>& v = builder.Vertices();
    ASSERT_EQ(v.size() % 3, 0u);
    Vec3 sum;
    float area = 0;
    for (size_t i = 0; i < v.size(); i += 3) {
        const Vec3 n = WoundNormal(&v[i]);
        sum = sum + n;
        area += n.Length();
        if (n.Length() < 1e-6f) continue;  // a cone's tip or a sphere's pole
        EXPECT_GT(n.Dot(v[i].Normal), 0) << "triangle " << i / 3 << " is wound against its normal";
    }
    EXPECT_LT(sum.Length(), 1e-3f * area);
}

INSTANTIATE_TEST_SUITE_P(UnitShapes, ClosedShape,
                         testing::Values("box", "cylinder", "cone", "sphere", "wedge", "plane"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return testing_support::CaseName(info.param);
                         });

TEST(MeshBuilder, APlaneShowsItsFaceUpwardsAndItsUndersideDownwards) {
    MeshBuilder builder;
    ASSERT_TRUE(builder.Add("plane"));
    int up = 0, down = 0;
    for (const MeshVertex& v : builder.Vertices()) {
        EXPECT_EQ(v.Position.y, 0);
        if (v.Normal.y > 0.99f) ++up;
        if (v.Normal.y < -0.99f) ++down;
    }
    EXPECT_EQ(up, 6);
    EXPECT_EQ(down, 6);
}

}  // namespace
