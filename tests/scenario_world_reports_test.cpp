// The scenario commands that speak for the physics world, on a small scene with a running
// physics system (the platform's): reports reach both sides before the next line, placement moves the body.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/scenario/scenario_commands.h"
#include "engine/scenario/scenario_context.h"
#include "engine/scenario/scenario_parser.h"
#include "engine/scenario/scenario_queries.h"
#include "engine/scenario/scenario_refs.h"
#include "game/state/game_state.h"
#include "physics_test_world.h"
#include "scene_test_files.h"

namespace {

using Words = std::vector<std::string>;

constexpr const char* kScene = R"({
  "objects": [
    { "name": "Truck", "position": [0, 0, 0],
      "components": [ { "type": "BoxCollider", "Size": [2, 1, 4] },
                      { "type": "Rigidbody", "Mass": 1000, "UseGravity": false },
                      { "type": "ContactProbe" } ] },
    { "name": "Stop", "position": [50, 0, 0],
      "components": [ { "type": "BoxCollider", "IsTrigger": true, "Size": [4, 2, 4] },
                      { "type": "ContactProbe" } ] },
    { "name": "Wall", "position": [0, 0, -50], "components": [ { "type": "BoxCollider" } ] },
    { "name": "Crate", "position": [0, 0, 50],
      "components": [ { "type": "BoxCollider" }, { "type": "Rigidbody", "UseGravity": false } ] },
    { "name": "Marker", "position": [10, 2, -3], "rotation": [0, 90, 0] },
    { "name": "Clock", "components": [ { "type": "ScenarioProbe" } ] }
  ]
})";

class ScenarioWorldReports : public ::testing::Test {
protected:
    ScenarioWorldReports()
        : scene_(dir_.Write("contacts.json", kScene)),
          script_(dir_.Write("contacts.scn", "")),
          context_(script_, script_.parent_path(), game::ResetGameState, out_) {}

    void SetUp() override {
        engine::Log::SetEcho(false);
        context_.Launch("contacts.json");
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    void Run(const Words& words) { engine::RunScenarioCommand(context_, words); }
    std::string Query(const Words& words) { return engine::RunScenarioQuery(context_, words); }
    std::string Failure(const Words& words) {
        try {
            Run(words);
        } catch (const engine::ScenarioFailure& e) {
            return e.what();
        }
        return "(no failure)";
    }
    physics_test::ContactProbe& Probe(const std::string& ref) {
        return engine::RequireComponent<physics_test::ContactProbe>(
            engine::ResolveScenarioRef(context_.GetWorld(), ref), "contact probe");
    }

    testing_support::SceneDir dir_;
    std::string scene_;
    std::filesystem::path script_;
    std::ostringstream out_;
    engine::ScenarioContext context_;
};

TEST_F(ScenarioWorldReports, TriggerReportsReachBothSidesBeforeTheNextLine) {
    Run({"trigger-enter", "/Truck", "/Stop"});
    EXPECT_EQ(Probe("/Stop").Count("enter"), 1);
    EXPECT_EQ(Probe("/Truck").Count("enter"), 1);
    EXPECT_EQ(Probe("/Stop").Events.back().rfind("enter:Truck@", 0), 0u);

    // One stay in each of the next N steps, all delivered when the line ends.
    const auto before = engine::PhysicsSystem::Current()->StepCount();
    Run({"trigger-stay", "/Truck", "/Stop", "3"});
    EXPECT_EQ(Probe("/Stop").Count("stay"), 3);
    EXPECT_EQ(engine::PhysicsSystem::Current()->StepCount() - before, 3u);
    Run({"trigger-stay", "/Truck", "/Stop"});
    EXPECT_EQ(Probe("/Stop").Count("stay"), 4);
    // More steps than the stall limit's worth of real time at a slowed game: still all delivered.
    Run({"call", "/Clock", "SetTimeScale", "0.25"});
    Run({"trigger-stay", "/Truck", "/Stop", "1000"});
    EXPECT_EQ(Probe("/Stop").Count("stay"), 1004);
    Run({"call", "/Clock", "SetTimeScale", "1"});

    Run({"trigger-exit", "/Truck", "/Stop"});
    EXPECT_EQ(Probe("/Stop").Count("exit"), 1);
}

TEST_F(ScenarioWorldReports, CollisionsAndPlacement) {
    Run({"collide", "/Truck", "/Wall"});
    EXPECT_EQ(Probe("/Truck").Count("hit"), 1);
    EXPECT_EQ(Probe("/Truck").Events.back().rfind("hit:Wall@", 0), 0u);

    Run({"place", "/Truck", "/Marker"});
    EXPECT_EQ(Query({"position", "/Truck"}), "10,2,-3");
}

TEST_F(ScenarioWorldReports, ColliderAndEnabledReadTheBoxCollidersSwitch) {
    EXPECT_EQ(Query({"collider", "/Stop"}), "true");
    engine::RequireComponent<engine::BoxCollider>(engine::ResolveScenarioRef(context_.GetWorld(), "/Stop"),
                                                  "box")
        .SetEnabled(false);
    EXPECT_EQ(Query({"collider", "/Stop"}), "false");
    // A rigid body has no switch of its own: the box's collider is the one flag on it.
    EXPECT_EQ(Query({"enabled", "/Crate"}), "true");
    try {
        (void)Query({"collider", "/Marker"});
        ADD_FAILURE() << "a collider query on an object without one held";
    } catch (const engine::ScenarioFailure& e) {
        EXPECT_STREQ(e.what(), "/Marker has no box collider");
    }
}

TEST_F(ScenarioWorldReports, LinesThatCannotRunSayWhy) {
    EXPECT_EQ(Failure({"trigger-enter", "/Marker", "/Stop"}), "/Marker has no collider");
    EXPECT_EQ(Failure({"trigger-enter", "/Truck", "/Nowhere"}), "no object at /Nowhere");
    EXPECT_EQ(Failure({"trigger-stay", "/Truck", "/Stop", "0"}),
              "trigger-stay needs a count of at least 1: 0");
    EXPECT_EQ(Failure({"collide", "/Truck"}), "usage: collide A B");
    EXPECT_EQ(Probe("/Stop").Events.size(), 0u);

    // Game time stopped: no physics step comes, and the line gives up instead of hanging.
    Run({"call", "/Clock", "SetTimeScale", "0"});
    EXPECT_EQ(Failure({"trigger-enter", "/Truck", "/Stop"}),
              "no physics step ran in 60 s of real time (is game time stopped?)");
}

}  // namespace
