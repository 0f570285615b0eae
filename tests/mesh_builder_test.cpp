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

void ExpectClosedAndWoundOutwards(const std::vector<MeshVertex>& v) {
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

ShapePose TiltedPose() {
    ShapePose pose;
    pose.Position = {3, -1, 2};
    pose.Size = {2, 0.5f, 4};
    pose.Rotation = Quat::Euler({20, 45, 10});
    return pose;
}

TEST_P(ClosedShape, IsWoundOutwardsWithNoOpenSide) {
    MeshBuilder builder;
    ASSERT_TRUE(builder.Add(GetParam(), TiltedPose(), {1, 1, 1}, 12));
    ExpectClosedAndWoundOutwards(builder.Vertices());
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

// A flat polygon (ground cut round a road) given either way round: the same closed surface, its
// face upwards over the polygon's area and its underside downwards; what is not convex or has no
// area is refused whole.
TEST(MeshBuilder, APolygonIsClosedFacesUpOverItsAreaAndRefusesWhatIsNotConvex) {
    const std::vector<Vec3> pentagon = {{0, 0, 0}, {4, 0, 0}, {5, 0, 3}, {2, 0, 5}, {-1, 0, 3}};
    const std::vector<Vec3> backwards(pentagon.rbegin(), pentagon.rend());
    for (const auto* points : {&pentagon, &backwards}) {
        MeshBuilder builder;
        ASSERT_TRUE(builder.AddPolygon(*points, TiltedPose()));
        ExpectClosedAndWoundOutwards(builder.Vertices());
        MeshBuilder flat;
        ASSERT_TRUE(flat.AddPolygon(*points));
        float up = 0;
        for (size_t i = 0; i < flat.Vertices().size(); i += 3) {
            const Vec3 n = WoundNormal(&flat.Vertices()[i]);
            if (flat.Vertices()[i].Normal.y > 0.99f) up += n.y / 2;
        }
        EXPECT_NEAR(up, 21.0f, 1e-4f);  // the pentagon's area by the shoelace formula
    }
    MeshBuilder refused;
    EXPECT_FALSE(refused.AddPolygon(std::vector<Vec3>{{0, 0, 0}, {4, 0, 0}, {1, 0, 1}, {0, 0, 4}}));
    EXPECT_FALSE(refused.AddPolygon(std::vector<Vec3>{{0, 0, 0}, {1, 0, 1}, {2, 0, 2}}));
    EXPECT_FALSE(refused.AddPolygon(std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}}));
    EXPECT_EQ(refused.Size(), 0u);
}

}  // namespace
