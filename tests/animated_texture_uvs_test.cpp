#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/render_settings.h"
#include "engine/time/clock.h"
#include "game/world/animated_texture_uvs.h"
#include "tests/scene_test_files.h"

namespace {

using engine::Material;
using engine::Vec3;
using game::AnimatedTextureUVs;

constexpr double kFrame = 0.05;
// A value the component never writes, to see whether it wrote at all.
constexpr Vec3 kUntouched{0.7f, 0.7f, 0.7f};

// Texture coordinates: x and y.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
}

// A water surface with its own material.
class AnimatedTextureUVsTest : public ::testing::Test {
protected:
    AnimatedTextureUVsTest() {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        world.ActivateScene(std::make_unique<engine::Scene>("AnimatedTextureUVsTest", 0));
        material = world.CreateObject("WaterMaterial")->AddComponent<Material>();
        water = world.CreateObject("Water");
        renderer = water->AddComponent<engine::Renderer>();
        renderer->SharedMaterial = material;
        sheet = water->AddComponent<AnimatedTextureUVs>();
    }

    void Sheet(int columns, int rows, int fps) {
        sheet->_uvTieX = columns;
        sheet->_uvTieY = rows;
        sheet->_fps = fps;
    }
    // Runs frames until `seconds` of game time have passed since the load.
    void RunTo(double seconds) {
        while (world.GetClock().GameTimeSinceLoad() < seconds - 1e-9)
            world.Frame(kFrame);
    }
    void Untouch() {
        material->TextureOffset = kUntouched;
        material->TextureScale = kUntouched;
    }

    engine::World world;
    Material* material = nullptr;
    engine::GameObject* water = nullptr;
    engine::Renderer* renderer = nullptr;
    AnimatedTextureUVs* sheet = nullptr;
};

// Four columns and two rows at 10 frames a second; frames run along the top row, then the bottom.
TEST_F(AnimatedTextureUVsTest, TheFrameIndexPicksColumnAndRowFromTheTopDown) {
    struct Case {
        double Time;
        int Index;
        Vec3 Offset;
    };
    Sheet(4, 2, 10);
    for (const Case& c :
         {Case{0.05, 0, {0, 0.5f, 0}}, Case{0.15, 1, {0.25f, 0.5f, 0}}, Case{0.35, 3, {0.75f, 0.5f, 0}},
          Case{0.45, 4, {0, 0, 0}}, Case{0.55, 5, {0.25f, 0, 0}}, Case{0.75, 7, {0.75f, 0, 0}},
          Case{0.85, 0, {0, 0.5f, 0}}}) {
        RunTo(c.Time);
        EXPECT_EQ(sheet->_lastIndex, c.Index) << "at " << c.Time << " s";
        ExpectNear(material->TextureOffset, c.Offset);
        ExpectNear(material->TextureScale, {0.25f, 0.5f, 0});
    }
    ExpectNear(sheet->_size, {0.25f, 0.5f, 0});
}

TEST_F(AnimatedTextureUVsTest, TheMaterialIsWrittenOnlyWhenTheFrameChanges) {
    // Defaults, one frame: written once, on the first frame, with the whole texture.
    Untouch();
    world.Frame(kFrame);
    ExpectNear(material->TextureOffset, {0, 0, 0});
    ExpectNear(material->TextureScale, {1, 1, 0});
    Untouch();
    RunTo(5);
    EXPECT_EQ(material->TextureOffset, kUntouched);
    EXPECT_EQ(material->TextureScale, kUntouched);
    EXPECT_EQ(sheet->_lastIndex, 0);
}

TEST_F(AnimatedTextureUVsTest, WithinOneFrameOfTheSheetTheMaterialIsLeftAlone) {
    Sheet(4, 2, 4);  // a quarter of a second a frame: five steps of the loop each
    world.Frame(kFrame);
    Untouch();
    RunTo(0.2);
    EXPECT_EQ(material->TextureOffset, kUntouched);
    RunTo(0.3);
    ExpectNear(material->TextureOffset, {0.25f, 0.5f, 0});
}

TEST_F(AnimatedTextureUVsTest, WithoutARendererItSwitchesItselfOffAndNeverTouchesAMaterial) {
    engine::GameObject* flag = world.CreateObject("Flag");
    auto* loose = flag->AddComponent<AnimatedTextureUVs>();
    world.Frame(kFrame);
    EXPECT_FALSE(loose->Enabled());
    EXPECT_EQ(loose->_myRenderer.Get(), nullptr);
    // A renderer that comes later finds the per-frame step gone.
    auto* late = flag->AddComponent<engine::Renderer>();
    Material* cloth = world.CreateObject("Cloth")->AddComponent<Material>();
    cloth->TextureOffset = kUntouched;
    late->SharedMaterial = cloth;
    RunTo(1);
    EXPECT_EQ(cloth->TextureOffset, kUntouched);
    EXPECT_FALSE(loose->Enabled());
}

TEST_F(AnimatedTextureUVsTest, ARendererWithoutAMaterialGetsTheFrameOnceItHasOne) {
    Sheet(4, 2, 10);
    renderer->SharedMaterial = nullptr;
    Untouch();
    RunTo(0.45);
    EXPECT_EQ(sheet->_lastIndex, -1);
    renderer->SharedMaterial = material;
    RunTo(0.55);
    EXPECT_EQ(sheet->_lastIndex, 5);
    ExpectNear(material->TextureOffset, {0.25f, 0, 0});
}

// No column or no row: there is no frame to show, and the index would divide by zero.
TEST_F(AnimatedTextureUVsTest, ASheetWithoutFramesSwitchesItselfOff) {
    struct Case {
        int Columns, Rows;
    };
    sheet->SetEnabled(false);
    for (const Case& c : {Case{0, 2}, Case{4, 0}, Case{-1, 3}}) {
        engine::GameObject* sign = world.CreateObject("Sign");
        auto* bad = sign->AddComponent<AnimatedTextureUVs>();
        bad->_uvTieX = c.Columns;
        bad->_uvTieY = c.Rows;
        sign->AddComponent<engine::Renderer>()->SharedMaterial = material;
        Untouch();
        world.Frame(kFrame);
        world.Frame(kFrame);
        EXPECT_FALSE(bad->Enabled()) << c.Columns << " x " << c.Rows;
        EXPECT_EQ(material->TextureOffset, kUntouched);
        EXPECT_EQ(engine::Log::Count("No sprite sheet of " + std::to_string(c.Columns) + " x " +
                                     std::to_string(c.Rows) + " frames on /Sign"),
                  1);
        world.Destroy(sign);
    }
}

// Below zero the frames run backwards and stay on the sheet: 0, 3, 2, 1, 0, ...
TEST_F(AnimatedTextureUVsTest, ANegativeRatePlaysTheSheetBackwards) {
    struct Case {
        double Time;
        int Index;
    };
    Sheet(4, 1, -10);
    for (const Case& c : {Case{0.05, 0}, Case{0.15, 3}, Case{0.25, 2}, Case{0.35, 1}, Case{0.45, 0}}) {
        RunTo(c.Time);
        EXPECT_EQ(sheet->_lastIndex, c.Index) << "at " << c.Time << " s";
        ExpectNear(material->TextureOffset, {0.25f * static_cast<float>(c.Index), 0, 0});
    }
}

// The frame runs on the time since the scene was loaded: a scene loaded later starts at frame 0.
TEST(AnimatedTextureUVsLoad, AnotherLoadStartsAtTheFirstFrame) {
    testing_support::SceneDir dir;
    const std::string file = dir.Write("Harbour.json", R"({ "objects": [
        { "name": "WaterMaterial", "components": [ { "type": "Material" } ] },
        { "name": "Water", "components": [
            { "type": "Renderer", "SharedMaterial": "/WaterMaterial" },
            { "type": "AnimatedTextureUVs", "_uvTieX": 4, "_uvTieY": 2, "_fps": 10 } ] } ] })");
    engine::World world;
    world.ActivateScene(std::make_unique<engine::Scene>("Before", 0));
    for (int i = 0; i < 7; ++i)
        world.Frame(kFrame);
    world.LoadSceneNow(file);
    world.Frame(kFrame);
    const auto* sheet = world.FindObjectOfType<AnimatedTextureUVs>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->_lastIndex, 0);
    const auto* material = world.FindObjectOfType<Material>();
    ExpectNear(material->TextureOffset, {0, 0.5f, 0});
}

}  // namespace
