#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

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

// A point on the edge of the view framed for 16:9 stays on the screen's edge on a squarer screen,
// where the vertical field widens; a wider screen keeps the vertical field and sees more at the
// sides. Without a frame aspect the vertical field holds everywhere.
TEST_F(CameraTest, AFramedViewKeepsItsWidthOnNarrowerScreens) {
    struct Case {
        float Width, Height, FrameAspect;
        float EdgeX;  // where the 16:9 view's right edge lands, in pixels
        float TopY;   // where its top edge lands
    };
    Camera& camera = *AddCamera("Player", "MainCamera");
    camera.FieldOfView = 50;
    const float tanY = std::tan(25.0f * std::numbers::pi_v<float> / 180);
    const Vec3 rightEdge{10 * tanY * 16 / 9, 0, 10};
    const Vec3 topEdge{0, 10 * tanY, 10};
    for (const Case& c : {Case{1920, 1080, 16.0f / 9, 1920, 0}, Case{1024, 768, 16.0f / 9, 1024, 96},
                          Case{2560, 1080, 16.0f / 9, 2240, 0}, Case{1024, 768, 0, 1194.667f, 0}}) {
        Screen::SetSize(c.Width, c.Height);
        camera.FrameAspect = c.FrameAspect;
        const Vec3 edge = camera.WorldToScreenPoint(rightEdge);
        const Vec3 top = camera.WorldToScreenPoint(topEdge);
        EXPECT_NEAR(edge.x, c.EdgeX, 0.05f) << c.Width << "x" << c.Height << " frame " << c.FrameAspect;
        EXPECT_NEAR(edge.y, c.Height / 2, 0.05f);
        EXPECT_NEAR(top.y, c.TopY, 0.05f) << c.Width << "x" << c.Height << " frame " << c.FrameAspect;
        EXPECT_FLOAT_EQ(edge.z, 10);
    }
}

// The camera's pose places the point: a camera turned to face -x sees a point at -x ahead, and a
// point behind it has a negative depth.
TEST_F(CameraTest, WorldPointsAreSeenFromTheCamerasPose) {
    Screen::SetSize(800, 400);
    Camera& camera = *AddCamera("Player", "MainCamera");
    camera.Owner().SetPositionAndRotation({5, 2, 0}, engine::Quat::Euler({0, -90, 0}));
    const Vec3 ahead = camera.WorldToScreenPoint({-5, 2, 0});
    EXPECT_NEAR(ahead.x, 400, 0.01f);
    EXPECT_NEAR(ahead.y, 200, 0.01f);
    EXPECT_NEAR(ahead.z, 10, 1e-4f);
    const Vec3 higherLeft = camera.WorldToScreenPoint({-5, 3, -1});
    EXPECT_LT(higherLeft.x, 400) << "-z is on the left of a camera facing -x";
    EXPECT_LT(higherLeft.y, 200) << "higher is further up the screen";
    EXPECT_LT(camera.WorldToScreenPoint({15, 2, 0}).z, 0);
}
