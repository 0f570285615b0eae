// Rules of the window's drawing that hold without a GL context: text alignment by name, which
// texture names are looked up on disk, the light's view that shadows are drawn through, what casts
// a shadow, and where the sky shows the sun.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/base/math.h"
#include "engine/render/mat4.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/shadow_map.h"
#include "engine/render/sky.h"
#include "engine/render/texture_library.h"
#include "engine/ui/widgets.h"

namespace {

using engine::Text;
using Align = engine::Text::Align;

TEST(TextAlignment, EveryNameSetsItsRowAndColumnAndReadsBack) {
    struct Case {
        const char* Name;
        Align Horizontal, Vertical;
    };
    const Case cases[] = {
        {"UpperLeft", Align::Start, Align::Start},      {"UpperCenter", Align::Middle, Align::Start},
        {"UpperRight", Align::End, Align::Start},       {"MiddleLeft", Align::Start, Align::Middle},
        {"MiddleCenter", Align::Middle, Align::Middle}, {"MiddleRight", Align::End, Align::Middle},
        {"LowerLeft", Align::Start, Align::End},        {"LowerCenter", Align::Middle, Align::End},
        {"LowerRight", Align::End, Align::End},
    };
    for (const Case& c : cases) {
        Text text;
        text.SetAlignment(c.Name);
        EXPECT_EQ(text.Horizontal(), c.Horizontal) << c.Name;
        EXPECT_EQ(text.Vertical(), c.Vertical) << c.Name;
        EXPECT_EQ(text.Alignment(), c.Name);
    }
}

TEST(TextAlignment, CentredByDefaultAndAnUnknownNameChangesNothing) {
    Text text;
    EXPECT_EQ(text.Alignment(), "MiddleCenter");
    text.SetAlignment("LowerRight");
    for (const char* wrong : {"", "Centre", "middlecenter", "MiddleCentre", "UpperLeftX"}) {
        EXPECT_THROW(text.SetAlignment(wrong), std::invalid_argument) << wrong;
        EXPECT_EQ(text.Alignment(), "LowerRight") << wrong;
    }
}

TEST(TextureNames, OnlyPlainNamesWithinTheTexturesFolderAreLookedUp) {
    for (const char* good : {"ground/dirt", "props/flag_sheet", "a", "cargo/crate-2", "A/B/C"})
        EXPECT_TRUE(engine::TextureLibrary::IsValidName(good)) << good;
    for (const char* bad : {"", "/etc/passwd", "../secret", "ground/../../x", "ground//dirt", "ground/",
                            "a.png", "a b", "ground\\dirt", "~/x", "c:x"})
        EXPECT_FALSE(engine::TextureLibrary::IsValidName(bad)) << bad;
}

// A point in the light's clip space.
engine::Vec3 Project(const engine::Mat4& m, engine::Vec3 p) {
    const float* a = m.Data();
    return {a[0] * p.x + a[4] * p.y + a[8] * p.z + a[12], a[1] * p.x + a[5] * p.y + a[9] * p.z + a[13],
            a[2] * p.x + a[6] * p.y + a[10] * p.z + a[14]};
}

TEST(ShadowMapView, TheSquareAroundTheFocusIsInViewAndNearerTheLightIsShallower) {
    using engine::ShadowMap;
    using engine::Vec3;
    // A sun low in the west, shining down and to the east.
    const engine::Quat sun = engine::Quat::Euler({40, 70, 0});
    const Vec3 forward = sun.Rotate({0, 0, 1}), right = sun.Rotate({1, 0, 0});
    const Vec3 focus{120, 3, -40};
    const engine::Mat4 light = ShadowMap::LightViewProjection(focus, sun);
    const Vec3 centre = Project(light, focus);
    // Moved by less than a texel to the map's grid.
    const float texel = 2.0f / ShadowMap::Size;
    EXPECT_NEAR(centre.x, 0, texel);
    EXPECT_NEAR(centre.y, 0, texel);
    EXPECT_NEAR(centre.z, 0, 1e-3) << "the focus lies halfway along the light's depth";
    // The edge of the square across the light is at the edge of the map.
    EXPECT_NEAR(Project(light, focus + right * ShadowMap::Reach).x, 1, texel);
    // A roof between the sun and the focus is nearer the light: it casts onto the ground.
    EXPECT_LT(Project(light, focus - forward * 5).z, centre.z);
    EXPECT_GT(Project(light, focus + forward * 5).z, centre.z);
    // Everything within the depth range each way stays inside the map's depth.
    EXPECT_GT(Project(light, focus - forward * (ShadowMap::Depth - 1)).z, -1);
    EXPECT_LT(Project(light, focus + forward * (ShadowMap::Depth - 1)).z, 1);
}

TEST(ShadowMapView, TheFocusMovesInWholeTexelsSoShadowsHoldStill) {
    using engine::ShadowMap;
    const engine::Quat sun = engine::Quat::Euler({50, 30, 0});
    const engine::Vec3 focus{10, 0, 10};
    const engine::Vec3 right = sun.Rotate({1, 0, 0});
    const float texelMetres = 2 * ShadowMap::Reach / ShadowMap::Size;
    // A tenth of a texel's move leaves the map where it was, or moves it a whole texel.
    const engine::Mat4 a = ShadowMap::LightViewProjection(focus, sun);
    const engine::Mat4 b = ShadowMap::LightViewProjection(focus + right * (texelMetres * 0.1f), sun);
    const float shift = (b.Data()[12] - a.Data()[12]) * ShadowMap::Size / 2;
    EXPECT_TRUE(std::abs(shift) < 1e-2 || std::abs(std::abs(shift) - 1) < 1e-2) << shift;
}

TEST(ShadowCasters, WideFlatSlabsCastNothingAndEverythingElseDoes) {
    struct Case {
        const char* what;
        engine::Vec3 half;
        bool casts;
    };
    const Case cases[] = {
        {"the ground, 400 m a side and 10 cm thick", {200, 0.05f, 200}, false},
        {"a road stretch standing on its edge in the file's axes", {0.1f, 30, 5}, false},
        {"a painted line, long but narrow", {0.08f, 0.01f, 6}, true},
        {"a log, long and thin across both other axes", {0.2f, 0.2f, 6}, true},
        {"a trailer's bed, thin but only 1.2 m wide", {1.2f, 0.1f, 6}, true},
        {"a cone", {0.2f, 0.4f, 0.2f}, true},
        {"a slab 30 cm thick, thick enough to cast", {10, 0.3f, 10}, true},
        {"a hill", {80, 20, 80}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::SceneRenderer::CastsShadow(c.half), c.casts) << c.what;
}

TEST(SkyDisc, StandsOnTheLightsSideOfTheSkyLowEnoughToBeSeen) {
    using engine::Sky;
    using engine::Vec3;
    struct Case {
        const char* what;
        Vec3 toLight;
        float height;  // the sine of the disc's height over the horizon
    };
    const Case cases[] = {
        {"a high sun comes down to the highest a view sees", {0.3f, 0.8f, -0.5f}, Sky::HighestDisc},
        {"a low sun keeps its height", {0.6f, 0.1f, 0.79f}, 0.1f / Vec3{0.6f, 0.1f, 0.79f}.Length()},
        {"a long vector is the same direction", {6, 1, 7.9f}, 1 / Vec3{6, 1, 7.9f}.Length()},
        {"a light from below the horizon stays below it", {1, -0.2f, 0}, -0.2f / Vec3{1, -0.2f, 0}.Length()},
    };
    for (const Case& c : cases) {
        const Vec3 d = Sky::DiscDirection(c.toLight);
        EXPECT_NEAR(d.Length(), 1, 1e-4) << c.what;
        EXPECT_NEAR(d.y, c.height, 1e-4) << c.what;
        // The same compass direction as the light's.
        const float across = std::sqrt(c.toLight.x * c.toLight.x + c.toLight.z * c.toLight.z);
        const float dAcross = std::sqrt(d.x * d.x + d.z * d.z);
        EXPECT_NEAR(d.x / dAcross, c.toLight.x / across, 1e-4) << c.what;
        EXPECT_NEAR(d.z / dAcross, c.toLight.z / across, 1e-4) << c.what;
    }
    const Vec3 overhead = Sky::DiscDirection({0, 1, 0});
    EXPECT_NEAR(overhead.Length(), 1, 1e-4);
    EXPECT_NEAR(overhead.y, Sky::HighestDisc, 1e-4) << "a light straight overhead still shows a disc";
}

}  // namespace
