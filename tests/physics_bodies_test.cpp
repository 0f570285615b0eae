/*
 * Runs rigid bodies and colliders through whole physics steps and checks the poses that come back
 * on their game objects. Each test builds its own TestWorld, adds colliders and bodies to objects,
 * advances the simulation and then reads positions, rotations or probe counts. The cases cover
 * both directions of the link between object and body: simulated motion written to the object, and
 * changes made by code taken up at the next step. Compound bodies and colliders read from a scene
 * file are covered as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/terrain_collider.h"
#include "tests/physics_test_world.h"

namespace {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;
using physics_test::TestWorld;

TEST(PhysicsBodies, DynamicBodyFallsAndWritesItsPoseBack) {
    TestWorld w;
    GameObject* ball = w.Object("Ball", {0, 100, 0});
    w.Sphere(ball, 0.5f);
    w.Body(ball, 1);
    w.Step(50);  // one second of game time
    // Free fall for one second covers half of g, about 4.9 m, so the ball ends near 95.1. The
    // tolerance leaves room for the error of integrating in discrete steps.
    EXPECT_NEAR(ball->Position().y, 100 - 0.5f * 9.81f, 0.3f);
    EXPECT_FLOAT_EQ(ball->Position().x, 0);
}

TEST(PhysicsBodies, GameTimeScaleSlowsTheSteps) {
    TestWorld w;
    GameObject* ball = w.Object("Ball", {0, 100, 0});
    w.Sphere(ball, 0.5f);
    w.Body(ball, 1);
    // Sixty frames at this scale add up to 0.0001 s of game time, far short of one 0.02 s step, so
    // the ball must not move at all.
    w.world.GetClock().SetTimeScale(0.0001f);
    for (int i = 0; i < 60; ++i)
        w.world.Frame(1.0 / 60);
    EXPECT_EQ(w.physics.StepCount(), 0u);
    EXPECT_FLOAT_EQ(ball->Position().y, 100);
    w.world.GetClock().SetTimeScale(1);
    for (int i = 0; i < 60; ++i)
        w.world.Frame(1.0 / 60);
    // One second of unscaled frames holds 50 steps of 0.02 s, although there were 60 frames.
    EXPECT_EQ(w.physics.StepCount(), 50u);
    EXPECT_LT(ball->Position().y, 99);
}

TEST(PhysicsBodies, MovingAnObjectFromCodeTeleportsItsBody) {
    TestWorld w;
    GameObject* ball = w.Object("Ball", {0, 0, 0});
    w.Sphere(ball, 0.5f);
    w.Body(ball, 1, false);
    // This step puts the body at the origin first, so the move below has to override an existing
    // simulated pose rather than set the starting one.
    w.Step();
    ball->SetPosition({10, 5, 0});
    w.Step();
    EXPECT_NEAR(ball->Position().x, 10, 1e-4);
    EXPECT_NEAR(ball->Position().y, 5, 1e-4);
}

TEST(PhysicsBodies, MoveRotationTurnsAKinematicBodyAtTheNextStep) {
    TestWorld w;
    GameObject* wheel = w.Object("Wheel", {0, 0, 0});
    w.Box(wheel, {1, 1, 1});
    auto* body = w.Body(wheel, 1);
    body->IsKinematic = true;
    w.Step();
    // A quarter turn about y takes forward from +z to +x, which is what the checks below look for.
    const Quat target = Quat::Euler({0, 90, 0});
    body->MoveRotation(target);
    EXPECT_EQ(wheel->Rotation(), Quat{});  // not before the step
    w.Step();
    const Vec3 forward = wheel->Forward();
    EXPECT_NEAR(forward.x, 1, 1e-4);
    EXPECT_NEAR(forward.z, 0, 1e-4);
    w.Step(5);
    EXPECT_NEAR(wheel->Forward().x, 1, 1e-4);  // and it stays there
}

TEST(PhysicsBodies, KinematicBodyPushesADynamicOne) {
    TestWorld w;
    GameObject* pusher = w.Object("Pusher", {-2, 0, 0});
    w.Box(pusher, {1, 1, 1});
    w.Body(pusher, 1, false)->IsKinematic = true;
    GameObject* crate = w.Object("Crate", {0, 0, 0});
    w.Box(crate, {1, 1, 1});
    w.Body(crate, 1, false);
    // The facing sides start 1 m apart, so the first 20 moves of 0.05 m only close the gap. The
    // other 20 drive the pusher on to x = 0, which should carry the crate about 1 m along.
    for (int i = 0; i < 40; ++i) {
        pusher->SetPosition(pusher->Position() + Vec3{0.05f, 0, 0});
        w.Step();
    }
    EXPECT_GT(crate->Position().x, 0.5f);
}

// Each static ground shape catches a falling ball at its surface.
TEST(PhysicsBodies, StaticShapesCarryABall) {
    struct Case {
        const char* name;
        std::function<void(TestWorld&, GameObject*)> build;
        // Height of the shape's top above the origin; the resting ball's centre belongs one ball
        // radius (0.5) higher.
        float surface;
    };
    const std::vector<Case> cases = {
        {"box",
         [](TestWorld& w, GameObject* g) {
             w.Box(g, {20, 2, 20});
         },
         1},
        {"heightfield",
         [](TestWorld&, GameObject* g) {
             auto* t = g->AddComponent<engine::TerrainCollider>();
             // Three samples a side make two cells of 10 m, a 20 m square, hence the corner offset
             // of -10.
             t->Columns = 3;
             t->Rows = 3;
             t->CellSize = 10;
             t->Heights = std::vector<float>(9, 2.0f);
             t->Center = {-10, 0, -10};  // grid corner so that the grid is centred on the object
         },
         2},
        {"triangle mesh",
         [](TestWorld&, GameObject* g) {
             auto* m = g->AddComponent<engine::MeshCollider>();
             m->Vertices = {{-10, 0.5f, -10}, {10, 0.5f, -10}, {10, 0.5f, 10}, {-10, 0.5f, 10}};
             // Both triangles are wound so that the cross product of their first two edges points
             // up, towards the falling ball.
             m->Triangles = {0, 2, 1, 0, 3, 2};
         },
         0.5f},
        {"convex hull",
         [](TestWorld&, GameObject* g) {
             auto* m = g->AddComponent<engine::MeshCollider>();
             m->Convex = true;
             // Only the eight corners of a block are given, with no triangles; its top is at y =
             // 1.5.
             for (float x : {-5.0f, 5.0f})
                 for (float y : {-1.0f, 1.5f})
                     for (float z : {-5.0f, 5.0f})
                         m->Vertices.push_back({x, y, z});
         },
         1.5f},
        {"capsule lying along x",
         [](TestWorld&, GameObject* g) {
             auto* c = g->AddComponent<engine::CapsuleCollider>();
             c->Radius = 1;
             c->Height = 10;
             // Zero selects the x axis, so the top of the lying capsule is one radius above its
             // centre. Upright, its end would reach y = 5 and enclose the ball's start at y = 4.
             c->Direction = 0;
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        GameObject* ground = w.Object("Ground", {0, 0, 0});
        c.build(w, ground);
        GameObject* ball = w.Object("Ball", {0, 4, 0});
        w.Sphere(ball, 0.5f);
        w.Body(ball, 1);
        // Three seconds: enough for the longest drop, 3 m onto the mesh, and for the ball to
        // settle.
        w.Step(150);
        EXPECT_NEAR(ball->Position().y, c.surface + 0.5f, 0.08f);
    }
}

TEST(PhysicsBodies, CompoundBodyRebuildsWhenAColliderIsDetached) {
    TestWorld w;
    GameObject* ground = w.Object("Ground", {0, -0.5f, 0});
    w.Box(ground, {40, 1, 40});
    GameObject* trailer = w.Object("Trailer", {0, 0.5f, 0});
    w.Box(trailer, {2, 1, 6});
    w.Body(trailer, 100, true);
    // The cargo gets a collider but no Rigidbody, so as a child it is part of the trailer's body.
    GameObject* cargo = w.Object("Cargo", {0, 0, 0}, trailer);
    // One metre above the trailer's centre puts the cargo's underside on the trailer's top, at a
    // world height of 1.5.
    cargo->LocalPosition = {0, 1, 0};
    w.Box(cargo, {1, 1, 1});
    w.Step(50);
    EXPECT_NEAR(cargo->Position().y, 1.5f, 0.05f);

    cargo->SetParent(nullptr);  // the cargo stays where it is as static scenery
    // Without friction, 25 steps at 5 m/s would cover 2.5 m; the check asks for just over 1 m
    // because the trailer slides on the ground.
    trailer->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 5});
    w.Step(25);
    EXPECT_GT(trailer->Position().z, 1.0f);
    EXPECT_NEAR(cargo->Position().z, 0, 1e-4);
    // The height holds even with the trailer sliding out from under it, since a collider without a
    // body does not fall.
    EXPECT_NEAR(cargo->Position().y, 1.5f, 0.05f);
}

TEST(PhysicsBodies, SceneFilesConfigureCollidersAndBodies) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "haulage_physics_scene.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the scene is loaded from it.
    std::ofstream(file) << R"({
      "objects": [
        { "name": "Ground", "position": [0, -1, 0],
          "components": [ { "type": "BoxCollider", "Size": [30, 2, 30], "Friction": 0.9 } ] },
        { "name": "Zone", "tag": "Finish", "position": [0, 1, 0],
          "components": [ { "type": "BoxCollider", "IsTrigger": true, "Size": [4, 2, 4] } ] },
        { "name": "Crate", "position": [0, 5, 0],
          "components": [ { "type": "Rigidbody", "Mass": 20, "Drag": 0.1 },
                          { "type": "SphereCollider", "Radius": 0.5, "Center": [0, 0, 0] } ] }
      ] })";
    TestWorld w;
    w.world.LoadSceneNow(file.string());
    std::filesystem::remove(file);
    GameObject* crate = w.world.ActiveScene()->FindRoot("Crate");
    ASSERT_NE(crate, nullptr);
    // Attached before the first step so that it hears the entry into the zone and the landing.
    auto* probe = w.Probe(crate);
    w.Step(150);
    EXPECT_NEAR(crate->Position().y, 0.5f, 0.05f);
    EXPECT_EQ(probe->Count("enter"), 1);
    // The zone spans y = 0 to 2 and the ground's top is at 0, so the crate enters once its centre
    // drops to 2.5 and comes to rest inside. That takes roughly 36 of the 150 steps, leaving far
    // more than 50 for stays.
    EXPECT_GT(probe->Count("stay"), 50);
    EXPECT_EQ(probe->Count("hit"), 1);
}

}  // namespace
