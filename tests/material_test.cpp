/*
 * Checks that a material's texture offset and scale are set through the property name _MainTex,
 * while the other names tried return false and leave both values as they were.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/render_settings.h"

namespace {

using engine::Material;
using engine::Vec3;

TEST(MaterialTexture, TheMainTexturePropertySetsTheWindowAndOtherNamesChangeNothing) {
    engine::World world;
    world.ActivateScene(std::make_unique<engine::Scene>("MaterialTest", 0));
    Material& m = *world.CreateObject("Water")->AddComponent<Material>();

    EXPECT_TRUE(m.SetTextureOffset("_MainTex", {0.25f, 0.5f, 0}));
    EXPECT_TRUE(m.SetTextureScale("_MainTex", {0.25f, 0.5f, 1}));
    EXPECT_EQ(m.TextureOffset, (Vec3{0.25f, 0.5f, 0}));
    EXPECT_EQ(m.TextureScale, (Vec3{0.25f, 0.5f, 1}));

    EXPECT_FALSE(m.SetTextureOffset("_BumpMap", {0.75f, 0, 0}));
    // Names are matched by case, so _maintex is refused too. The refused values differ from those
    // already set, so a wrong write would show below.
    EXPECT_FALSE(m.SetTextureScale("_maintex", {2, 2, 1}));
    EXPECT_EQ(m.TextureOffset, (Vec3{0.25f, 0.5f, 0}));
    EXPECT_EQ(m.TextureScale, (Vec3{0.25f, 0.5f, 1}));
}

}  // namespace
