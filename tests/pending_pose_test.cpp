/*
 * Checks that a pose left pending on a game object is worked out only when a read or a partial
 * write needs it, and then once. Each test hands a counting pose to the middle object of a
 * three-level hierarchy, reads or writes through that object or its child, then compares the count
 * and the resulting world transforms.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

// Puts the object at a fixed pose when asked, counting the times it was asked.
struct FixedPose final : engine::PendingPose {
    Vec3 Position{5, 0, 0};
    Quat Rotation = Quat::AxisAngle({0, 1, 0}, 1.5f);
    int Applied = 0;
    void Apply(GameObject& object) override {
        ++Applied;
        // Both parts go in with one call, because a write of one part alone asks a pending pose
        // for the other.
        object.SetPositionAndRotation(Position, Rotation);
    }
};

struct Hierarchy {
    engine::World world;
    GameObject* holder = nullptr;  // the posed object, under a moved parent
    GameObject* look = nullptr;    // a child of it, as a drawn model sits under a wheel's holder
    Hierarchy() {
        world.ActivateScene(std::make_unique<engine::Scene>("Poses", -1));
        GameObject* parent = world.CreateObject("Parent");
        // Tells world from local: the pose must put the holder at (5, 0, 0), while one taken as
        // local would land at (5, 1, 0).
        parent->LocalPosition = {0, 1, 0};
        holder = world.CreateObject("Holder", parent);
        look = world.CreateObject("Look", holder);
        // Off the holder's origin, so the child's place depends on the pose's rotation as well as
        // its position.
        look->LocalPosition = {0, 0, 1};
    }
};

// Every way of reading a pose, from the posed object or from one under it.
const std::vector<std::pair<std::string, std::function<void(const Hierarchy&)>>> kReads = {
    {"Position", [](const Hierarchy& h) { (void)h.holder->Position(); }},
    {"Rotation", [](const Hierarchy& h) { (void)h.holder->Rotation(); }},
    {"LossyScale", [](const Hierarchy& h) { (void)h.holder->LossyScale(); }},
    {"TransformPoint", [](const Hierarchy& h) { (void)h.holder->TransformPoint({}); }},
    {"GetPositionAndRotation",
     [](const Hierarchy& h) {
         Vec3 p;
         Quat r;
         h.holder->GetPositionAndRotation(p, r);
     }},
    {"child's Position", [](const Hierarchy& h) { (void)h.look->Position(); }},
    {"child's Rotation", [](const Hierarchy& h) { (void)h.look->Rotation(); }},
    {"child's GetPositionAndRotation",
     [](const Hierarchy& h) {
         Vec3 p;
         Quat r;
         h.look->GetPositionAndRotation(p, r);
     }},
};

TEST(PendingPoseTest, AnyReadThroughTheObjectBringsThePoseInOnce) {
    for (const auto& [name, read] : kReads) {
        // Built anew for each read, since the first read uses the pose up.
        Hierarchy h;
        FixedPose pose;
        h.holder->SetPendingPose(&pose);
        EXPECT_EQ(pose.Applied, 0) << name << ": worked out before anyone asked";
        read(h);
        EXPECT_EQ(pose.Applied, 1) << name;
        EXPECT_FALSE(h.holder->PoseIsPendingFrom(&pose)) << name;
        EXPECT_NEAR((h.holder->Position() - pose.Position).Length(), 0, 1e-5f) << name;
        const Vec3 expected = pose.Position + pose.Rotation.Rotate({0, 0, 1});
        EXPECT_NEAR((h.look->Position() - expected).Length(), 0, 1e-5f)
            << name << ": the child stands on the posed object";
        EXPECT_EQ(pose.Applied, 1) << name << ": asked again once it was in";
    }
}

TEST(PendingPoseTest, AWriteOfPartOfThePoseKeepsTheRestAndAWholeWriteWins) {
    Hierarchy h;
    FixedPose pose;
    h.holder->SetPendingPose(&pose);
    // The pose goes in first, then its position (5, 0, 0) gives way to (0, 0, 9).
    h.holder->SetPosition({0, 0, 9});
    EXPECT_EQ(pose.Applied, 1) << "the rotation still comes from the pose";
    EXPECT_NEAR((h.holder->Position() - Vec3{0, 0, 9}).Length(), 0, 1e-5f);
    // Compares a turned axis, as a quaternion and its negative are the same rotation.
    EXPECT_NEAR((h.holder->Rotation().Rotate({1, 0, 0}) - pose.Rotation.Rotate({1, 0, 0})).Length(), 0,
                1e-5f);

    h.holder->SetPendingPose(&pose);
    h.holder->SetPositionAndRotation({1, 2, 3}, Quat{});
    EXPECT_EQ(pose.Applied, 1) << "a pose written whole is not worked out first";
    // A pose still pending would come in with this read and give (5, 0, 0).
    EXPECT_NEAR((h.holder->Position() - Vec3{1, 2, 3}).Length(), 0, 1e-5f);
}

}  // namespace
