#include <gtest/gtest.h>

#include <memory>

#include "engine/base/input.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/world/move_camera.h"

namespace {

using engine::GameObject;
using engine::Input;
using engine::PointerAction;
using engine::Quat;
using engine::Vec3;
using game::MoveCamera;

constexpr double kFrame = 1.0 / 60;
// A tenth of the headless view (1920 x 1080) across and up.
constexpr float kCentreX = 960, kCentreY = 540;
constexpr float kTenthAcross = 192, kTenthUp = 108;

class MoveCameraTest : public ::testing::Test {
protected:
    MoveCameraTest() {
        Input::Reset();
        world.ActivateScene(std::make_unique<engine::Scene>("MoveCameraTest", 0));
        self = world.CreateObject("FreeLookCamera");
        self->Tag = "MainCamera";
        self->AddComponent<engine::Camera>();
        move = self->AddComponent<MoveCamera>();
    }
    ~MoveCameraTest() override { Input::Reset(); }

    static void Press(int button, float x, float y) {
        Input::QueuePointer({button, PointerAction::Down, x, y});
    }
    static void Release(int button, float x, float y) {
        Input::QueuePointer({button, PointerAction::Up, x, y});
    }
    static void MoveTo(float x, float y) { Input::QueuePointer({0, PointerAction::Move, x, y}); }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            world.Frame(kFrame);
    }
    [[nodiscard]] Vec3 Angles() const { return self->Rotation().ToEuler(); }

    engine::World world;
    GameObject* self = nullptr;
    MoveCamera* move = nullptr;
};

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Pitched down, so that a turn about its own up axis would tilt it: the world's up axis does not.
TEST_F(MoveCameraTest, APointerHeldATenthOfTheViewRightTurnsItFourTenthsOfADegreeAFrameAboutTheWorldUp) {
    self->SetRotation(Quat::Euler({20, 0, 0}));
    Press(0, kCentreX, kCentreY);
    Frames();
    EXPECT_TRUE(move->isRotating);
    EXPECT_EQ(move->mouseOrigin, (Vec3{kCentreX, kCentreY, 0}));
    ExpectNear(Angles(), {20, 0, 0});

    MoveTo(kCentreX + kTenthAcross, kCentreY);
    for (int frame = 1; frame <= 10; ++frame) {
        Frames();
        ExpectNear(Angles(), {20, 0.4f * static_cast<float>(frame), 0}, 1e-3f);
    }
    Release(0, kCentreX + kTenthAcross, kCentreY);
    Frames(5);
    EXPECT_FALSE(move->isRotating);
    ExpectNear(Angles(), {20, 4, 0}, 1e-3f);
}

TEST_F(MoveCameraTest, APointerAboveThePressTiltsTheViewUpAboutItsOwnRightAxis) {
    self->SetRotation(Quat::Euler({0, 90, 0}));
    Press(0, kCentreX, kCentreY);
    Frames();
    MoveTo(kCentreX, kCentreY - kTenthUp);
    Frames(5);
    ExpectNear(Angles(), {-2, 90, 0}, 1e-3f);
}

// Facing along world x: its own right is world -z.
TEST_F(MoveCameraTest, PanningMovesItInItsOwnFrameAndZoomingAlongItsView) {
    self->SetRotation(Quat::Euler({0, 90, 0}));
    Press(1, kCentreX, kCentreY);
    Frames();
    MoveTo(kCentreX + kTenthAcross, kCentreY - kTenthUp);
    Frames(5);
    EXPECT_TRUE(move->isPanning);
    ExpectNear(self->Position(), {0, 2, -2});
    ExpectNear(Angles(), {0, 90, 0});
    Release(1, kCentreX + kTenthAcross, kCentreY - kTenthUp);
    Frames();

    self->SetPosition({});
    Press(2, kCentreX, kCentreY);
    Frames();
    // Sideways pointer travel does not zoom; only up and down does.
    MoveTo(kCentreX + kTenthAcross, kCentreY - kTenthUp);
    Frames(5);
    EXPECT_TRUE(move->isZooming);
    ExpectNear(self->Position(), {2, 0, 0});
    Release(2, kCentreX, kCentreY);
    Frames(3);
    EXPECT_FALSE(move->isZooming);
    ExpectNear(self->Position(), {2, 0, 0});
}

TEST_F(MoveCameraTest, ASecondPressMovesTheOneOriginForEveryMode) {
    Press(0, kCentreX, kCentreY);
    Frames();
    MoveTo(kCentreX + kTenthAcross, kCentreY);
    Frames();
    ExpectNear(Angles(), {0, 0.4f, 0}, 1e-3f);

    // The pan press where the pointer now is: the turn there has no offset any more.
    Press(1, kCentreX + kTenthAcross, kCentreY);
    Frames(3);
    EXPECT_TRUE(move->isRotating);
    EXPECT_TRUE(move->isPanning);
    ExpectNear(Angles(), {0, 0.4f, 0}, 1e-3f);
    ExpectNear(self->Position(), {});

    MoveTo(kCentreX + 2 * kTenthAcross, kCentreY);
    Frames();
    ExpectNear(Angles(), {0, 0.8f, 0}, 1e-3f);
    EXPECT_NEAR(self->Position().Length(), 0.4f, 1e-4f);
}

// Large rates make the order plain: a quarter turn each way, then the pan and the zoom go along
// the turned view (looking straight up, its right is world -z and its up world -x).
TEST_F(MoveCameraTest, WithinAFrameItTurnsThenPansThenZooms) {
    move->turnSpeed = 900;
    move->panSpeed = 10;
    move->zoomSpeed = 10;
    Press(0, kCentreX, kCentreY);
    Press(1, kCentreX, kCentreY);
    Press(2, kCentreX, kCentreY);
    Frames();
    MoveTo(kCentreX + kTenthAcross, kCentreY - kTenthUp);
    Frames();
    ExpectNear(self->Forward(), {0, 1, 0}, 1e-3f);
    ExpectNear(self->Rotation().Rotate({1, 0, 0}), {0, 0, -1}, 1e-3f);
    ExpectNear(self->Position(), {-1, 1, -1}, 1e-3f);
}

TEST_F(MoveCameraTest, WithoutAMainCameraTheFlagsFollowTheButtonsAndNothingMoves) {
    self->Tag = "Untagged";
    Press(0, kCentreX, kCentreY);
    Frames();
    MoveTo(kCentreX + kTenthAcross, kCentreY - kTenthUp);
    Frames(3);
    EXPECT_TRUE(move->isRotating);
    ExpectNear(Angles(), {});
}

}  // namespace
