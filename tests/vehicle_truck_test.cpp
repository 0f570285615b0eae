// The truck on its raycast wheels: driving, steering, braking, resting, tipping, and rays that see
// only solid ground.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/rigidbody.h"
#include "tests/vehicle_rig.h"

namespace {

using vehicle_test::Heading;
using vehicle_test::Lean;
using vehicle_test::Rig;

TEST(TruckTest, AcceleratesSteersBrakesAndStops) {
    Rig rig;
    rig.Ground();
    engine::CarController* truck = rig.Truck();
    engine::GameObject& o = truck->Owner();
    rig.Seconds(1);
    const float restHeight = o.Position().y;
    EXPECT_NEAR(restHeight, -0.05f, 0.03f) << "settles a few centimetres on its springs";
    EXPECT_EQ(truck->WheelsOnGround, 6);

    truck->Command = {1, 0, 0, false};
    rig.Seconds(4);
    EXPECT_GT(truck->Speed, 8);
    EXPECT_GT(o.Position().z, 15);
    EXPECT_NEAR(o.Position().x, 0, 0.05f) << "straight ahead";

    truck->Command = {0.3f, 0, 1, false};
    rig.Seconds(3);
    EXPECT_GT(Heading(o), 30) << "full right turns towards +x";
    EXPECT_GT(o.Position().x, 1);
    EXPECT_LT(Lean(o), 8) << "a normal turn does not tip the truck";

    truck->Command = {0, 1, 0, false};
    EXPECT_TRUE(rig.DriveUntil(*truck, {0, 1, 0, false}, 6, [&] { return std::abs(truck->Speed) < 0.05f; }));
    truck->Command = {};
    rig.Seconds(0.5);
    const engine::Vec3 stopped = o.Position();
    rig.Seconds(3);
    EXPECT_LT((o.Position() - stopped).Length(), 0.01f) << "held still once stopped";
}

TEST(TruckTest, ThrottleAgainstTheTravelBrakesThenReverses) {
    Rig rig;
    rig.Ground();
    engine::CarController* truck = rig.Truck();
    truck->Command = {1, 0, 0, false};
    rig.Seconds(3);
    ASSERT_GT(truck->Speed, 5);
    truck->Command = {-1, 0, 0, false};
    rig.Seconds(0.5);
    EXPECT_GT(truck->BrakeLevel(), 0.99f);
    EXPECT_TRUE(rig.DriveUntil(*truck, {-1, 0, 0, false}, 10, [&] { return truck->Speed < -1; }))
        << "reverses after stopping";
    rig.Seconds(10);
    EXPECT_GE(truck->Speed, -truck->MaxReverseSpeed - 0.2f);
}

TEST(TruckTest, SteeringLockNarrowsWithSpeed) {
    Rig rig;
    rig.Ground();
    engine::CarController* truck = rig.Truck();
    truck->Command = {0, 0, 1, false};
    rig.Seconds(1);
    EXPECT_NEAR(truck->SteerAngleNow, truck->SteerAngle, 0.01f);
    truck->Command = {1, 0, 0, false};
    rig.Seconds(6);
    const float speed = truck->Speed;
    ASSERT_GT(speed, 15);
    truck->Command = {1, 0, 1, false};
    rig.Seconds(0.5);
    EXPECT_LT(truck->SteerAngleNow, truck->SteerAngle / 2);
    EXPECT_NEAR(truck->SteerAngleNow, truck->SteerLimit(truck->Speed), 1.5f);
}

TEST(TruckTest, RestsOnASlopeWithoutCreeping) {
    Rig rig;
    rig.Ground({0, -0.5f, 0}, {600, 1, 600}, -8);  // rising towards +z
    engine::CarController* truck = rig.Truck({0, 0.6f, 0});
    rig.Seconds(3);
    const engine::Vec3 settled = truck->Owner().Position();
    rig.Seconds(5);
    EXPECT_LT((truck->Owner().Position() - settled).Length(), 0.01f);
}

TEST(TruckTest, RestsWithoutBobbingOnAWideGround) {
    // Bullet's quick ray test against a convex shape is only approximate, by millimetres on a
    // ground hundreds of metres wide: wheels that read it bob a parked truck up and down for ever.
    Rig rig;
    rig.Ground();
    engine::CarController* truck = rig.Truck({120, 0, -80});
    rig.Seconds(4);
    float lowest = truck->Owner().Position().y;
    float highest = lowest;
    for (int i = 0; i < 250; ++i) {
        rig.w.Step();
        lowest = std::min(lowest, truck->Owner().Position().y);
        highest = std::max(highest, truck->Owner().Position().y);
    }
    EXPECT_LT(highest - lowest, 0.0005f);
}

TEST(TruckTest, WheelRaysPassThroughTriggerVolumes) {
    Rig rig;
    rig.Ground();
    engine::GameObject* volume = rig.w.Object("Zone", {0, 0.25f, 0});
    rig.w.Box(volume, {20, 0.5f, 20}, true);
    engine::CarController* truck = rig.Truck();
    rig.Seconds(1);
    EXPECT_NEAR(truck->Owner().Position().y, -0.05f, 0.03f) << "stands on the ground, not on the volume";
}

TEST(TruckTest, WheelVisualsLeaveTheWheelsOnTheGround) {
    Rig rig;
    rig.Ground();
    engine::CarController* truck = rig.Truck();
    for (const auto& child : truck->Owner().Children())
        if (auto* wheel = child->GetComponent<engine::Wheel>()) wheel->Visual = rig.w.Object("Tyre", {});
    rig.Seconds(1);
    EXPECT_EQ(truck->WheelsOnGround, 6);
    engine::GameObject* tyre = truck->Owner().Children().back()->GetComponent<engine::Wheel>()->Visual.Get();
    EXPECT_NEAR(tyre->Position().y, 0.5f, 0.1f) << "the visual stands where the wheel touches the ground";
}

}  // namespace
