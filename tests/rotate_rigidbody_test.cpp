#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/time/clock.h"
#include "game/world/rotate_rigidbody.h"

namespace {

using engine::Quat;
using engine::Vec3;
using game::RotateRigidbody;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A kinematic fan on its own in a world with physics.
class RotateRigidbodyTest : public ::testing::Test {
protected:
    RotateRigidbodyTest() {
        world.ActivateScene(std::make_unique<engine::Scene>("RotateRigidbodyTest", 0));
        MakeFan();
    }

    void MakeFan() {
        fan = world.CreateObject("Fan");
        fan->AddComponent<engine::BoxCollider>()->Size = {4, 0.2f, 0.5f};
        body = fan->AddComponent<engine::Rigidbody>();
        body->IsKinematic = true;
        rotate = fan->AddComponent<RotateRigidbody>();
        rotate->axis = {0, 1, 0};
        rotate->speed = 90;
    }
    void RunFor(double seconds, double frame) {
        const int frames = static_cast<int>(std::lround(seconds / frame));
        for (int i = 0; i < frames; ++i)
            world.Frame(frame);
    }
    // The turn of the last frame waits for the next physics step: one more step with the rate at
    // zero brings it in and adds nothing.
    void Settle() {
        rotate->speed = 0;
        world.Frame(engine::Clock::kDefaultFixedStep);
    }

    engine::World world;
    engine::PhysicsSystem physics{world};
    engine::GameObject* fan = nullptr;
    engine::Rigidbody* body = nullptr;
    RotateRigidbody* rotate = nullptr;
};

// Frames faster than the 50 physics steps a second, as fast, and slower: a quarter turn each time.
TEST_F(RotateRigidbodyTest, AQuarterTurnPerSecondOfGameTimeAtAnyFrameRate) {
    for (double frame : {1.0 / 120, 1.0 / 60, 0.02, 1.0 / 30, 0.1}) {
        world.Destroy(fan);
        MakeFan();
        RunFor(1, frame);
        EXPECT_NEAR(rotate->_angle, 90 * frame, 1e-4) << "frames of " << frame << " s";
        Settle();
        ExpectNear(fan->Rotation().ToEuler(), {0, 90, 0}, 0.01f);
        EXPECT_EQ(rotate->_rb.Get(), body);
    }
}

TEST_F(RotateRigidbodyTest, WithTheGameStoppedItStandsStill) {
    engine::Time::SetTimeScale(0);
    RunFor(1, 1.0 / 60);
    EXPECT_EQ(rotate->_angle, 0);
    ExpectNear(fan->Rotation().ToEuler(), {}, 1e-4f);
}

TEST_F(RotateRigidbodyTest, TheAxisLengthScalesTheRate) {
    rotate->axis = {0, 2, 0};
    RunFor(0.5, 0.02);
    Settle();
    ExpectNear(fan->Rotation().ToEuler(), {0, 90, 0}, 0.01f);
}

// One long frame makes a step big enough to tell the orders apart: about its own x axis first,
// then its own y axis, after a start facing along world x.
TEST_F(RotateRigidbodyTest, TheStepTurnsAboutItsOwnAxesInTheOrderZThenXThenY) {
    fan->SetRotation(Quat::Euler({0, 90, 0}));
    rotate->axis = {1, 1, 0};
    world.Frame(1);
    Settle();
    ExpectNear(fan->Forward(), {0, -1, 0}, 1e-3f);
    ExpectNear(fan->Rotation().Rotate({0, 1, 0}), {0, 0, -1}, 1e-3f);
}

TEST_F(RotateRigidbodyTest, WithoutARigidBodyNothingTurns) {
    engine::GameObject* sign = world.CreateObject("Sign");
    auto* loose = sign->AddComponent<RotateRigidbody>();
    loose->axis = {0, 1, 0};
    loose->speed = 90;
    RunFor(1, 0.02);
    EXPECT_EQ(loose->_rb.Get(), nullptr);
    ExpectNear(sign->Rotation().ToEuler(), {}, 1e-4f);
}

}  // namespace
