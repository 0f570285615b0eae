/*
 * Casts rays straight down in a Bullet collision world and checks which object VehicleRaycaster
 * meets, where, and with what normal. RayWorld owns the shapes and objects and files them under
 * the engine's collision groups, while Down runs one cast and returns the object pointer together
 * with Bullet's result. Tests compare that pointer with the one Box or Add gave them; null is a
 * miss. Nothing is simulated, so objects stay where they are placed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/collision_groups.h"
#include "engine/vehicle/vehicle_raycaster.h"

namespace {

using engine::detail::VehicleRaycaster;

// A bare collision world with still boxes and spheres placed in the engine's groups.
struct RayWorld {
    // The world refers to the three members before it, so they are declared first and outlive it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    // Bullet's world keeps plain pointers, so the vectors hold the ownership. The returned pointer
    // stays valid as they grow, because only the unique_ptrs move.
    btCollisionObject* Add(std::unique_ptr<btCollisionShape> shape, const btTransform& pose,
                           int group = engine::detail::kGroupStatic, int mask = engine::detail::kMaskStatic) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        // Set before the object is added, since the broadphase takes its bounds from the pose at
        // that moment.
        object->setWorldTransform(pose);
        world.addCollisionObject(object.get(), group, mask);
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(object));
        return objects.back().get();
    }
    // Takes half sizes, as Bullet does: {50, 0.5, 50} at y -0.5 is a slab 1 m thick with its top
    // at y 0.
    btCollisionObject* Box(btVector3 half, btVector3 at, btQuaternion turn = btQuaternion::getIdentity()) {
        return Add(std::make_unique<btBoxShape>(half), btTransform(turn, at));
    }
    // Runs before the members are destroyed, so the world lets go of the objects while they still
    // exist.
    ~RayWorld() {
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
    }
};

// The result has a meaning only when Hit is not null, so tests check Hit first.
struct Cast {
    const void* Hit = nullptr;
    btVehicleRaycaster::btVehicleRaycasterResult Result;
};

Cast Down(VehicleRaycaster& rays, btVector3 from, float length) {
    Cast cast;
    cast.Hit = rays.castRay(from, from - btVector3(0, length, 0), cast.Result);
    return cast;
}

TEST(VehicleRaycaster, MeetsABoxOnItsFace) {
    RayWorld w;
    const btCollisionObject* ground = w.Box({300, 0.5f, 300}, {0, -0.5f, 0});
    VehicleRaycaster rays(w.world);
    // Far from the box's centre, where an iterative convex cast stops centimetres short.
    for (const btVector3 from :
         {btVector3(0, 0.8f, 0), btVector3(37.18f, 0.8067f, -29.25f), btVector3(-250, 1, 260)}) {
        SCOPED_TRACE(from.x());
        const Cast cast = Down(rays, from, 1.5f);
        ASSERT_EQ(cast.Hit, ground);
        EXPECT_NEAR(cast.Result.m_hitPointInWorld.y(), 0, 1e-5);
        // The fraction is the share of the ray's length travelled: from 0.8 down a ray of 1.5 it
        // is about 0.533.
        EXPECT_NEAR(cast.Result.m_distFraction, from.y() / 1.5f, 1e-6);
        EXPECT_NEAR(cast.Result.m_hitNormalInWorld.y(), 1, 1e-6);
    }
}

TEST(VehicleRaycaster, ATurnedBoxGivesItsTurnedFaceAndNormal) {
    RayWorld w;
    const float angle = 0.3f;
    w.Box({5, 1, 5}, {0, 0, 0}, btQuaternion(btVector3(0, 0, 1), angle));
    VehicleRaycaster rays(w.world);
    // At x 0.5 the tilted top lies at y = (1 + 0.5 sin 0.3) / cos 0.3, about 1.20. A cast that
    // ignored the turn would stop at y 1, where the dot product below is only about 0.81.
    const Cast cast = Down(rays, {0.5f, 4, 0}, 6);
    ASSERT_NE(cast.Hit, nullptr);
    // The top face: points p with p . n = 1 for the turned up-axis n.
    const btVector3 up = btMatrix3x3(btQuaternion(btVector3(0, 0, 1), angle)) * btVector3(0, 1, 0);
    EXPECT_NEAR(cast.Result.m_hitPointInWorld.dot(up), 1, 1e-5);
    EXPECT_NEAR((cast.Result.m_hitNormalInWorld - up).length(), 0, 1e-5);
}

TEST(VehicleRaycaster, TakesTheNearestSolidItMaySee) {
    RayWorld w;
    const btCollisionObject* ground = w.Box({50, 0.5f, 50}, {0, -0.5f, 0});
    VehicleRaycaster rays(w.world);
    struct Case {
        std::string name;
        std::function<void()> place;
        bool groundHit;
    };
    btCollisionObject* own = nullptr;
    // The cases share one world and their objects pile up, so the order matters: the crate comes
    // last because it would block the ray in any case after it.
    const std::vector<Case> cases = {
        {"a box the ray starts inside is passed through",
         [&] {
             // Spans y 0 to 2, and the ray starts at 1.5.
             w.Box({1, 1, 1}, {0, 1, 0});
         },
         true},
        {"an ignored body is passed through",
         [&] {
             // Its top is at 0.7, so without the ignore list it would be met before the ground.
             own = w.Box({1, 0.2f, 1}, {0, 0.5f, 0});
             rays.SetIgnored({own});
         },
         true},
        {"a trigger volume is passed through",
         [&] {
             w.Add(std::make_unique<btBoxShape>(btVector3(1, 0.1f, 1)),
                   btTransform({0, 0, 0, 1}, {0, 0.3f, 0}), engine::detail::kGroupStaticTrigger,
                   engine::detail::kMaskStaticTrigger);
         },
         true},
        {"a body without contact response is passed through",
         [&] {
             btCollisionObject* ghost = w.Box({1, 0.1f, 1}, {0, 0.6f, 0});
             // Adds the flag to those already set, so the body stays a static one.
             ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
         },
         true},
        {"a crate on the ground is met first",
         [&] {
             w.Box({0.5f, 0.25f, 0.5f}, {0, 0.25f, 0});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.place();
        const Cast cast = Down(rays, {0, 1.5f, 0}, 2);
        ASSERT_NE(cast.Hit, nullptr);
        EXPECT_EQ(cast.Hit == ground, c.groundHit);
        // The crate is 0.5 m high and stands on the ground, so its top is at 0.5.
        EXPECT_NEAR(cast.Result.m_hitPointInWorld.y(), c.groundHit ? 0 : 0.5f, 1e-5);
    }
}

TEST(VehicleRaycaster, OtherShapesGoToBulletsOwnTest) {
    RayWorld w;
    w.Box({50, 0.5f, 50}, {0, -0.5f, 0});
    const btCollisionObject* ball =
        w.Add(std::make_unique<btSphereShape>(0.5f), btTransform(btQuaternion::getIdentity(), {0, 0.5f, 0}));
    VehicleRaycaster rays(w.world);
    const Cast cast = Down(rays, {0, 2, 0}, 3);
    ASSERT_EQ(cast.Hit, ball);
    // The ball rests on the ground with its top at y 1. The tolerance is wider than for boxes
    // because Bullet finds this point by iteration.
    EXPECT_NEAR(cast.Result.m_hitPointInWorld.y(), 1, 1e-3);
    EXPECT_NEAR(cast.Result.m_hitNormalInWorld.y(), 1, 1e-3);
}

TEST(VehicleRaycaster, MissesWhatIsOutOfReachAndCastsNoRetractedLeg) {
    RayWorld w;
    w.Box({50, 0.5f, 50}, {0, -0.5f, 0});
    VehicleRaycaster rays(w.world);
    // The ray stops at y 0.5.
    EXPECT_EQ(Down(rays, {0, 2, 0}, 1.5f).Hit, nullptr) << "ends above the ground";
    EXPECT_EQ(Down(rays, {80, 1, 0}, 2).Hit, nullptr) << "beside the ground";
    // This ray runs from 0.005 to -0.005 and does cross the ground's top, so the miss comes from
    // its tiny length and not from its reach.
    EXPECT_EQ(Down(rays, {0, 0.005f, 0}, 0.01f).Hit, nullptr) << "a retracted leg's ray";
}

}  // namespace
