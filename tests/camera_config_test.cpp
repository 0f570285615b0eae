#include <gtest/gtest.h>

#include <memory>

#include "engine/base/log.h"
#include "engine/camera/chase_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/time/clock.h"
#include "game/world/camera_config.h"

namespace {

using engine::ChaseCamera;
using game::CameraConfig;

// A frame step that binary fractions hold exactly, so the half second falls on a frame.
constexpr double kFrame = 0.125;

class CameraConfigTest : public ::testing::Test {
protected:
    CameraConfigTest() {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        world.ActivateScene(std::make_unique<engine::Scene>("CameraConfigTest", 0));
        chase = world.CreateObject("Camera")->AddComponent<ChaseCamera>();
        chase->Height = 4;
        chase->Distance = 10;
        chase->Pitch = 15;
        config = world.CreateObject("Truck")->AddComponent<CameraConfig>();
        config->Hight = 6;
        config->Distance = 18;
        config->TpsPitchAngle = 25;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(kFrame);
    }
    void ExpectOwnValues() const {
        EXPECT_EQ(chase->Height, 4);
        EXPECT_EQ(chase->Distance, 10);
        EXPECT_EQ(chase->Pitch, 15);
    }
    void ExpectTrucksValues() const {
        EXPECT_EQ(chase->Height, 6);
        EXPECT_EQ(chase->Distance, 18);
        EXPECT_EQ(chase->Pitch, 25);
    }

    engine::World world;
    ChaseCamera* chase = nullptr;
    CameraConfig* config = nullptr;
};

// The first frame is at 0.125 s: half a second after it is 0.625 s, not 0.5 s after the load.
TEST_F(CameraConfigTest, TheChaseCameraTakesTheTrucksViewHalfASecondOfGameTimeAfterTheFirstFrame) {
    Frames(4);
    ExpectOwnValues();
    Frames(1);
    ExpectTrucksValues();
    // Once per scene load: the camera's own later changes stand.
    chase->Height = 3;
    Frames(40);
    EXPECT_EQ(chase->Height, 3);
}

TEST_F(CameraConfigTest, WhileGameTimeStandsStillTheChaseCameraKeepsItsOwnValues) {
    engine::Time::SetTimeScale(0);
    Frames(100);
    ExpectOwnValues();
    engine::Time::SetTimeScale(1);
    Frames(3);
    ExpectOwnValues();
    Frames(1);
    ExpectTrucksValues();
}

TEST_F(CameraConfigTest, TheActiveChaseCameraTakesTheValues) {
    // An earlier chase camera that is off (a cut-scene camera, say) is not the player's.
    chase->Owner().SetActive(false);
    ChaseCamera* player = world.CreateObject("PlayerCamera")->AddComponent<ChaseCamera>();
    Frames(5);
    EXPECT_EQ(chase->Height, 4);
    EXPECT_EQ(player->Height, 6);
    EXPECT_EQ(player->Distance, 18);
    EXPECT_EQ(player->Pitch, 25);
}

TEST_F(CameraConfigTest, WithoutAChaseCameraTheCallDoesNothing) {
    world.Destroy(&chase->Owner());
    Frames(8);
    EXPECT_TRUE(engine::Log::Lines().empty()) << engine::Log::Lines().front();
}

}  // namespace
