// The truck on its raycast wheels: driving, steering, braking, resting, tipping, and rays that see
// only solid ground.

#include <cmath>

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
    // The brake is let go as well, so the check that follows is of a truck holding itself still
    // with no command at all.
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
    // Half a second after the throttle is reversed the truck is still slowing from over 5 m/s, and
    // the negative throttle shows up as nearly full braking.
    EXPECT_GT(truck->BrakeLevel(), 0.99f);
    EXPECT_TRUE(rig.DriveUntil(*truck, {-1, 0, 0, false}, 10, [&] { return truck->Speed < -1; }))
        << "reverses after stopping";
    rig.Seconds(10);
    // MaxReverseSpeed is a positive size while Speed is negative in reverse, so the limit is
    // negated; 0.2 m/s of overshoot is allowed.
    EXPECT_GE(truck->Speed, -truck->MaxReverseSpeed - 0.2f);
}

TEST(TruckTest, SteeringLockNarrowsWithSpeed) {
    Rig rig;
    rig.Ground();
    engine::CarController* truck = rig.Truck();
    // Steering with no throttle keeps the truck at a standstill, where the whole SteerAngle is
    // available.
    truck->Command = {0, 0, 1, false};
    rig.Seconds(1);
    EXPECT_NEAR(truck->SteerAngleNow, truck->SteerAngle, 0.01f);
    // Centres the steering while gaining speed, so the later reading comes from turning the wheels
    // at speed and not from the lock left over from standing.
    truck->Command = {1, 0, 0, false};
    rig.Seconds(6);
    const float speed = truck->Speed;
    ASSERT_GT(speed, 15);
    truck->Command = {1, 0, 1, false};
    rig.Seconds(0.5);
    EXPECT_LT(truck->SteerAngleNow, truck->SteerAngle / 2);
    // The limit is asked for at the present speed, not the one noted before, because the truck
    // goes on changing speed during the half second of steering.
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
    // Both extremes start from the settled height, so the range covers only the bobbing and not
    // the drop onto the springs.
    float lowest = truck->Owner().Position().y;
    float highest = lowest;
    for (int i = 0; i < 250; ++i) {
        rig.w.Step();
        lowest = std::min(lowest, truck->Owner().Position().y);
        highest = std::max(highest, truck->Owner().Position().y);
    }
    // Half a millimetre is tighter than the millimetre errors described above, so wheels that
    // followed them would fail.
    EXPECT_LT(highest - lowest, 0.0005f);
}

TEST(TruckTest, WheelRaysPassThroughTriggerVolumes) {
    Rig rig;
    rig.Ground();
    // The volume reaches from the ground up to 0.5 m. Rays that stopped at its top would hold the
    // truck about half a metre too high, far outside the 0.03 m allowed below.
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
    // Relies on the rig adding a wheel as the truck's last child; a child without a Wheel there
    // would give a null pointer.
    engine::GameObject* tyre = truck->Owner().Children().back()->GetComponent<engine::Wheel>()->Visual.Get();
    EXPECT_NEAR(tyre->Position().y, 0.5f, 0.1f) << "the visual stands where the wheel touches the ground";
}

// A tyre is posed when it is read; one whose truck goes before that keeps its last pose and
// reaches for nothing of the truck's (the sanitizer build sees a read of the freed wheels).
TEST(TruckTest, ATyreWhoseTruckIsGoneKeepsItsLastPose) {
    Rig rig;
    rig.Ground();
    engine::CarController* truck = rig.Truck();
    engine::GameObject* tyre = rig.w.Object("Tyre", {});
    truck->Owner().Children().back()->GetComponent<engine::Wheel>()->Visual = tyre;
    rig.Seconds(1);
    // This read poses the tyre. Nothing reads it again until the truck is gone, so the pose for
    // the next 0.2 s of rolling is still owed when the truck is destroyed.
    const engine::Vec3 last = tyre->Position();
    truck->Command = {0.3f, 0, 0, false};
    rig.Seconds(0.2);
    rig.w.world.Destroy(&truck->Owner());
    rig.w.Step();
    // The truck pointer must not be used from here on; only the tyre, a separate object in the
    // world, is still there to read.
    EXPECT_GT((tyre->Position() - last).Length(), 0.01f)
        << "posed for the steps it rolled, before the truck went";
    EXPECT_TRUE(std::isfinite(tyre->Position().y));
}

// In the truck's frame: how far a tyre has rolled forward (its top tipped towards the front) and how
// far it is turned to the right.
struct TyreAngles {
    // Both angles are in radians and come from atan2, so they wrap beyond half a turn either way.
    float Rolled = 0;
    float Turned = 0;
};

TyreAngles AnglesOf(const engine::GameObject& tyre, const engine::GameObject& truck) {
    // Taking out the truck's own rotation first leaves the angles unaffected by its heading or by
    // its pitch on the springs.
    const engine::Quat local = truck.Rotation().Inverse() * tyre.Rotation();
    const engine::Vec3 up = local.Rotate({0, 1, 0});
    const engine::Vec3 axle = local.Rotate({1, 0, 0});
    // A roll by a tips up to (0, cos a, sin a), which gives back a; a right turn by b swings the
    // axle to (cos b, 0, -sin b), which gives back b. Turning also shortens up.z, so Rolled is
    // exact only for a tyre that is not turned.
    return {std::atan2(up.z, up.y), std::atan2(-axle.z, axle.x)};
}

TEST(TruckTest, WheelVisualsRollWithTheTruckAndTurnWithTheSteering) {
    Rig rig;
    rig.Ground();
    engine::CarController* truck = rig.Truck();
    engine::GameObject* front = nullptr;
    engine::GameObject* rear = nullptr;
    // Each wheel gets a tyre of its own, and front and rear end up holding the last steered and
    // the last unsteered one. Children without a Wheel are passed over.
    for (const auto& child : truck->Owner().Children()) {
        auto* wheel = child->GetComponent<engine::Wheel>();
        if (!wheel) continue;
        wheel->Visual = rig.w.Object("Tyre", {});
        (wheel->Steered ? front : rear) = wheel->Visual.Get();
    }
    ASSERT_TRUE(front && rear);
    rig.Seconds(1);
    const engine::GameObject& body = truck->Owner();
    const float startZ = body.Position().z;
    // The tyre may have rolled a little while settling, so this angle is subtracted from the later
    // one.
    const TyreAngles atRest = AnglesOf(*rear, body);
    EXPECT_NEAR(atRest.Turned, 0, 1e-3f);

    truck->Command = {0.3f, 0, 0, false};
    rig.Seconds(0.5);
    const float rolledMetres = body.Position().z - startZ;
    ASSERT_GT(rolledMetres, 0.05f);
    // Half a turn is 0.5 x pi, about 1.57 m. At 1.2 m the tyre has rolled 2.4 rad, still short of
    // where the angle wraps.
    ASSERT_LT(rolledMetres, 1.2f) << "less than half a turn of a 0.5 m tyre, for the angle to be read";
    const TyreAngles rolling = AnglesOf(*rear, body);
    // After 0.6 m the expected roll is 0.6 / 0.5 = 1.2 rad, with a tolerance of 0.12 + 0.02 = 0.14
    // rad for slip and settling.
    EXPECT_NEAR(rolling.Rolled - atRest.Rolled, rolledMetres / 0.5f, 0.1f * rolledMetres / 0.5f + 0.02f)
        << "a tyre rolls forward by the distance over its radius";
    EXPECT_NEAR(rolling.Turned, 0, 1e-3f) << "a wheel that does not steer stays square to the truck";
    // The point is in the truck's frame, so the rear tyre noted above has to be the one on the +x
    // side at z = -2.4, which depends on the order in which the rig adds its wheels.
    EXPECT_NEAR((rear->Position() - body.TransformPoint({1, 0.5f, -2.4f})).Length(), 0, 0.3f)
        << "the tyre stays at its wheel";

    truck->Command = {0, 0, 1, false};
    rig.Seconds(0.5);
    EXPECT_GT(AnglesOf(*front, body).Turned, 0.1f) << "full right lock turns the front tyres to the right";
    EXPECT_NEAR(AnglesOf(*rear, body).Turned, 0, 1e-3f);
}

}  // namespace
