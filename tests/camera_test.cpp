/*
 * Checks which camera counts as the main one, which one is drawn, and how screen points become
 * viewport fractions. The lookups are static and take no world, so the fixture keeps a world with
 * an active scene alive for the test, and cameras are added to it one by one. Screen size is
 * static too, so the fixture resets it afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/screen.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Screen;
using engine::Vec3;

class CameraTest : public ::testing::Test {
protected:
    CameraTest() { world.ActivateScene(std::make_unique<engine::Scene>("CameraTest", 0)); }
    ~CameraTest() override { Screen::Reset(); }

    // Gives each camera an object of its own, so switching off one owner leaves the others alone.
    Camera* AddCamera(const char* name, const char* tag) {
        GameObject* o = world.CreateObject(name);
        o->Tag = tag;
        return o->AddComponent<Camera>();
    }

    engine::World world;
};

TEST_F(CameraTest, TheMainCameraIsTheFirstActiveOneTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    AddCamera("Minimap", "Untagged");
    EXPECT_EQ(Camera::Main(), nullptr) << "a camera without the tag is never the main one";
    Camera* off = AddCamera("Off", "MainCamera");
    Camera* disabled = AddCamera("Disabled", "MainCamera");
    Camera* player = AddCamera("Player", "MainCamera");
    EXPECT_EQ(Camera::Main(), off);
    // The first camera goes out with its whole object, the second by its component alone; the
    // search must pass over both to reach the third.
    off->Owner().SetActive(false);
    disabled->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), player);
}

TEST_F(CameraTest, ViewportUnitsRunFromTheBottomLeftCornerUpAndToTheRight) {
    struct Case {
        Vec3 Screen;
        Vec3 Viewport;
    };
    Screen::SetSize(800, 400);
    const Camera& camera = *AddCamera("Player", "MainCamera");
    // Screen y counts down from the top, so it is flipped: on a height of 400, y = 300 gives (400
    // - 300) / 400 = 0.25. Depth passes through unchanged, and the last case shows that points off
    // the screen aren't clamped.
    for (const Case& c :
         {Case{{0, 400, 0}, {0, 0, 0}}, Case{{800, 0, 0}, {1, 1, 0}}, Case{{400, 200, 5}, {0.5f, 0.5f, 5}},
          Case{{200, 300, 0}, {0.25f, 0.25f, 0}}, Case{{-80, 440, 0}, {-0.1f, -0.1f, 0}}}) {
        const Vec3 v = camera.ScreenToViewportPoint(c.Screen);
        EXPECT_FLOAT_EQ(v.x, c.Viewport.x) << c.Screen.x << "," << c.Screen.y;
        EXPECT_FLOAT_EQ(v.y, c.Viewport.y) << c.Screen.x << "," << c.Screen.y;
        EXPECT_FLOAT_EQ(v.z, c.Viewport.z);
    }
}

TEST_F(CameraTest, TheScreenShowsTheDeepestActiveCameraAndTheMainOneAmongEquals) {
    EXPECT_EQ(Camera::Drawing(), nullptr);
    Camera* side = AddCamera("Side", "Untagged");
    EXPECT_EQ(Camera::Drawing(), side) << "with no main camera, any camera shows";
    Camera* chase = AddCamera("Chase", "MainCamera");
    // Both have the same depth here, so the tag decides, although the untagged camera was added
    // first.
    EXPECT_EQ(Camera::Drawing(), chase);
    // The driver's view: switched on over the chase camera, it takes its place until switched off.
    Camera* driver = AddCamera("Driver", "Untagged");
    // Greater depth outranks the tag.
    driver->Depth = 1;
    EXPECT_EQ(Camera::Drawing(), driver);
    driver->Owner().SetActive(false);
    EXPECT_EQ(Camera::Drawing(), chase);
    EXPECT_EQ(Camera::Main(), chase) << "the main camera stays the tagged one whatever is drawn";
}

}  // namespace
