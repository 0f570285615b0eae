#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/camera/chase_camera.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_system.h"
#include "engine/vehicle/player_vehicle.h"
#include "tests/vehicle_rig.h"

namespace {

using engine::ChaseCamera;
using engine::PhysicsQueries;
using engine::Vec3;

// A truck on the ground with its trailer hitched behind it (origin 6.1 m back: the kingpin on the
// coupling), registered as the player's vehicle and followed rigidly.
class ChaseCameraTest : public ::testing::Test {
protected:
    ChaseCameraTest() {
        rig.Ground();
        truck = rig.Truck();
        trailer = rig.MakeTrailer({0, 0, vehicle_test::kCouplingZ - vehicle_test::kKingpinZ});
        engine::PlayerVehicle::Register(*truck);
        rig.Seconds(0.5);
        trailer->Hitch();
        rig.Seconds(0.5);
        camera = rig.w.Object("Camera", {0, 50, 0})->AddComponent<ChaseCamera>();
        camera->Height = 3;
        camera->Distance = 8;
        camera->Pitch = 10;
        camera->Sharpness = 0;
        camera->LookAhead = 0;
    }
    ~ChaseCameraTest() override { engine::PlayerVehicle::Deregister(); }

    [[nodiscard]] Vec3 Eye() const { return camera->Owner().Position(); }
    [[nodiscard]] engine::PhysicsSystem& Physics() const { return *engine::PhysicsSystem::Current(); }
    // The deck (1.3 to 3.3 m) stands higher than the cab (up to 3 m): over it, the camera sees the
    // cab's roof.
    [[nodiscard]] bool CabInSight() const {
        const Vec3 cab = truck->Owner().TransformPoint({0, 2.8f, 2.5f});
        return PhysicsQueries::FirstBodyOnRay(Physics(), Eye(), cab) == truck->Body();
    }

    vehicle_test::Rig rig;
    engine::CarController* truck = nullptr;
    engine::Trailer* trailer = nullptr;
    ChaseCamera* camera = nullptr;
};

TEST_F(ChaseCameraTest, ALongRigIsFollowedFromBehindItsRearEndAndTheCabShowsOverTheTrailer) {
    ASSERT_TRUE(trailer->Hitched);
    rig.Seconds(0.1);
    // The trailer's deck ends 11.9 m behind the truck's origin: the least 8 m would sit over it.
    const float behind = truck->Owner().Position().z - Eye().z;
    EXPECT_GT(behind, 11.9f + camera->RearGap - 0.2f);
    EXPECT_GT(Eye().y, 3 * behind / 8 - 0.2f) << "it rises at the least view's ratio";
    EXPECT_TRUE(CabInSight());
}

TEST_F(ChaseCameraTest, LooksThatStandTallerThanTheTrailersCollidersRaiseTheCameraOverThem) {
    rig.Seconds(0.1);
    const float low = Eye().y;
    // A box body up to 5 m over the deck, drawn only: the line to the top of the cab (3 m) clears
    // its front wall, 0.6 m behind the truck's origin.
    trailer->DrawnTop = 5;
    rig.Seconds(0.1);
    EXPECT_GT(Eye().y, low + 1);
    const Vec3 roof = truck->Owner().TransformPoint({0, 2.9f, 2.6f});
    const float share = (roof.z - -0.6f) / (roof.z - Eye().z);
    EXPECT_GT(roof.y + (Eye().y - roof.y) * share, 5);
}

TEST_F(ChaseCameraTest, AWallBetweenTheTruckAndTheCameraPullsItInFrontAndNeverInside) {
    rig.Seconds(0.1);
    const Vec3 free = Eye();
    // A wall across the line of sight, 6 m behind the trailer's rear end and up to 30 m high.
    engine::GameObject* wall = rig.w.Object("Wall", {0, 15, -18});
    rig.w.Box(wall, {20, 30, 1});
    rig.Seconds(0.1);
    EXPECT_GT(Eye().z, -17.5f + camera->Radius * 0.7f) << "in front of the wall, not behind or in it";
    EXPECT_LT(Eye().z, free.z + 20);
    EXPECT_FALSE(PhysicsQueries::SphereOverlaps(Physics(), Eye(), 0.1f));
    EXPECT_TRUE(CabInSight());
    // The wall gone, the camera eases back out to its free place.
    rig.w.world.Destroy(wall);
    camera->Sharpness = 6;
    rig.Seconds(3);
    EXPECT_LT((Eye() - free).Length(), 0.2f);
}

// Waiting to be hitched, the trailer still counts, and the camera swings aside to look at the gap.
TEST_F(ChaseCameraTest, AnUnhitchedTrailerCloseBehindStaysInThePictureWithTheGapInView) {
    trailer->Unhitch();
    rig.Seconds(0.1);
    ASSERT_FALSE(trailer->Hitched);
    const Vec3 away = Eye() - truck->Owner().Position();
    EXPECT_GT(std::hypot(away.x, away.z), 11.9f + camera->RearGap - 0.2f);
    EXPECT_GT(std::abs(away.x), 5) << "off to a side";
    const Vec3 gap = (truck->CouplingPosition() + trailer->KingpinPosition()) * 0.5f;
    const Vec3 look = camera->Owner().Forward();
    EXPECT_GT(look.Dot((gap - Eye()).Normalized()), std::cos(5 * vehicle_test::kDegToRad));
    EXPECT_TRUE(CabInSight());
    // Hitched again, it comes back behind the rig.
    trailer->Hitch();
    camera->Sharpness = 6;
    rig.Seconds(3);
    ASSERT_TRUE(trailer->Hitched);
    EXPECT_LT(std::abs(Eye().x), 0.5f);
}

// The queries see solids only, and pass through the bodies they are told to.
TEST(PhysicsQueries, SeeSolidsOnlyAndPassTheIgnoredBodies) {
    physics_test::TestWorld w;
    engine::GameObject* wall = w.Object("Wall", {0, 0, 10});
    w.Box(wall, {4, 4, 2});
    engine::GameObject* mist = w.Object("Mist", {0, 0, 5});
    w.Box(mist, {4, 4, 2}, true);
    engine::GameObject* crate = w.Object("Crate", {0, 0, 20});
    w.Box(crate, {2, 2, 2});
    engine::Rigidbody* crateBody = w.Body(crate, 10, false);
    w.Step();
    engine::PhysicsSystem& physics = *engine::PhysicsSystem::Current();

    // The sphere stops with its surface on the wall's face at z = 9: centre at 8.5, of 0 to 20.
    const auto fraction = PhysicsQueries::SphereCast(physics, {0, 0, 0}, {0, 0, 20}, 0.5f);
    ASSERT_TRUE(fraction.has_value());
    EXPECT_NEAR(*fraction * 20, 8.5f, 0.1f);
    EXPECT_FALSE(PhysicsQueries::SphereCast(physics, {0, 0, 0}, {0, 0, 8}, 0.5f).has_value())
        << "the trigger volume on the way is not seen";
    const std::array<engine::Rigidbody*, 1> ignored{crateBody};
    EXPECT_FALSE(PhysicsQueries::SphereCast(physics, {0, 0, 15}, {0, 0, 25}, 0.5f, ignored).has_value());
    EXPECT_TRUE(PhysicsQueries::SphereCast(physics, {0, 0, 15}, {0, 0, 25}, 0.5f).has_value());

    EXPECT_TRUE(PhysicsQueries::SphereOverlaps(physics, {0, 0, 10}, 0.1f));
    EXPECT_TRUE(PhysicsQueries::SphereOverlaps(physics, {0, 0, 8.8f}, 0.5f)) << "reaching into the face";
    EXPECT_FALSE(PhysicsQueries::SphereOverlaps(physics, {0, 0, 5}, 0.5f)) << "inside the trigger only";
    EXPECT_FALSE(PhysicsQueries::SphereOverlaps(physics, {0, 0, 20}, 0.5f, ignored));

    bool hit = false;
    EXPECT_EQ(PhysicsQueries::FirstBodyOnRay(physics, {0, 0, 15}, {0, 0, 30}, &hit), crateBody);
    EXPECT_EQ(PhysicsQueries::FirstBodyOnRay(physics, {0, 0, 0}, {0, 0, 30}, &hit), nullptr);
    EXPECT_TRUE(hit) << "the static wall comes first";
    EXPECT_EQ(PhysicsQueries::FirstBodyOnRay(physics, {0, 0, 0}, {0, 0, 6}, &hit), nullptr);
    EXPECT_FALSE(hit);
}

}  // namespace
