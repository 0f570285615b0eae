// Driving input from its devices and on-screen controls, the player vehicle that takes it, and the
// chase camera that follows that vehicle.

#include <gtest/gtest.h>

#include "engine/camera/chase_camera.h"
#include "engine/controls/driving_input.h"
#include "engine/vehicle/player_vehicle.h"
#include "tests/vehicle_rig.h"

namespace {

using engine::DrivingButton;
using engine::DrivingInput;
using engine::SteeringSource;

// Driving input and the registered player vehicle are static and outlive a test's world. Resetting
// them on both sides keeps a held key or a vehicle of a finished test out of the next one.
struct InputReset : ::testing::Test {
    void SetUp() override { DrivingInput::Reset(); }
    void TearDown() override {
        DrivingInput::Reset();
        engine::PlayerVehicle::Deregister();
    }
};

// The arrow and the wheel are both reported in each case; Steer is what must come out for the
// selected source.
struct SourceCase {
    SteeringSource Source;
    bool RightArrow;
    float Wheel;
    float Steer;
};

// The unselected source is ignored, not added: with Arrows selected, a pressed right arrow gives 1
// although the wheel says -0.5. With Wheel selected, the same two reports give -0.5.
TEST_F(InputReset, OnlyTheSelectedOnScreenSourceSteers) {
    const SourceCase cases[] = {
        {SteeringSource::Arrows, true, -0.5f, 1},
        {SteeringSource::Arrows, false, -0.5f, 0},
        {SteeringSource::Wheel, true, -0.5f, -0.5f},
        {SteeringSource::Wheel, false, 0.25f, 0.25f},
    };
    for (const SourceCase& c : cases) {
        DrivingInput::Reset();
        DrivingInput::SetSteeringSource(c.Source);
        DrivingInput::SetButton(DrivingButton::Right, c.RightArrow);
        DrivingInput::SetWheel(c.Wheel);
        EXPECT_FLOAT_EQ(DrivingInput::Current().Steer, c.Steer);
    }
}

// The stick's 0.1 would turn -1 into -0.9 if it counted, so a Steer of exactly -1 shows that the
// dead zone drops it. The hold covers the devices without erasing them: after ReleaseHold Steer is
// -1 again, though the keys were not set anew.
TEST_F(InputReset, DevicesAddUpAndAHoldReplacesThem) {
    DrivingInput::SetKeys({true, false, true, false, true});
    DrivingInput::SetGamepad({0.1f, 0, 0.5f, false});  // inside the stick's dead zone
    engine::DrivingCommand c = DrivingInput::Current();
    EXPECT_FLOAT_EQ(c.Throttle, 0.5f);
    EXPECT_FLOAT_EQ(c.Steer, -1);
    EXPECT_TRUE(c.Handbrake);
    DrivingInput::Hold({0.2f, 0, 0.7f, false});
    c = DrivingInput::Current();
    EXPECT_FLOAT_EQ(c.Throttle, 0.2f);
    EXPECT_FLOAT_EQ(c.Steer, 0.7f);
    EXPECT_FALSE(c.Handbrake);
    DrivingInput::ReleaseHold();
    EXPECT_FLOAT_EQ(DrivingInput::Current().Steer, -1);
}

TEST_F(InputReset, AnOnScreenControlThatStopsReportingIsReleased) {
    vehicle_test::Rig rig;
    // Reported once and not repeated, as by a widget that vanishes while pressed. The press lasts
    // through the first step and is gone after the second, so a control must keep reporting to
    // stay held.
    DrivingInput::SetButton(DrivingButton::Throttle, true);
    rig.w.Step();
    EXPECT_FLOAT_EQ(DrivingInput::Current().Throttle, 1) << "still held in the next frame's physics";
    rig.w.Step();
    EXPECT_FLOAT_EQ(DrivingInput::Current().Throttle, 0) << "its widget went away";
}

TEST_F(InputReset, OnlyThePlayerVehicleTakesTheInputAndTheCameraFollowsIt) {
    vehicle_test::Rig rig;
    rig.Ground();
    engine::CarController* player = rig.Truck();
    // Ten metres to the side, well clear of the player's truck, so any speed it gains would have
    // to come from the input.
    engine::CarController* other = rig.Truck({10, 0, 0});
    engine::GameObject* cam = rig.w.Object("Camera", {0, 50, 0});
    auto* camera = cam->AddComponent<engine::ChaseCamera>();
    camera->Height = 3;
    camera->Distance = 8;
    camera->Pitch = 10;
    camera->Sharpness = 0;
    // The truck alone at its least distance: no room kept behind its rear end.
    camera->RearGap = 0;
    rig.Seconds(0.5);
    EXPECT_EQ(engine::ChaseCamera::Active(), camera);
    EXPECT_FLOAT_EQ(cam->Position().y, 50) << "no player vehicle yet: the camera stays";

    engine::PlayerVehicle::Register(*player);
    // Full throttle with no steering keeps the truck facing +z, which the camera's expected place
    // below relies on.
    DrivingInput::Hold({1, 0, 0, false});
    rig.Seconds(2);
    EXPECT_GT(player->Speed, 2);
    EXPECT_LT(std::abs(other->Speed), 0.05f);
    // Height 3 and Distance 8 taken straight along the world's axes, which holds only while the
    // truck has not turned.
    const engine::Vec3 behind = player->Owner().Position() + engine::Vec3{0, 3, -8};
    EXPECT_LT((cam->Position() - behind).Length(), 0.1f);
    EXPECT_NEAR(cam->Rotation().ToEuler().x, 10, 0.01f);

    engine::PlayerVehicle::Deregister();
    rig.Seconds(1);
    // The hold is still in force here, so the zero comes from deregistering and not from the
    // input.
    EXPECT_EQ(player->Command.Throttle, 0) << "let go of the player's controls";
    const engine::Vec3 left = cam->Position();
    rig.Seconds(1);
    // Compared exactly: even a small drift after the truck would show that the camera still had a
    // target.
    EXPECT_EQ(cam->Position(), left) << "the camera dropped its target";
}

}  // namespace
