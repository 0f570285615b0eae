// The scenario commands that speak for the physics world, on a small scene with a running
// physics system (the platform's): reports reach both sides before the next line, placement moves the body.
// Beside them, the lines that read where objects are and hang (children by index, rotation,
// distance, parent) and the game-time scale, on a small rig of nested objects.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/scenario/scenario_commands.h"
#include "engine/scenario/scenario_context.h"
#include "engine/scenario/scenario_parser.h"
#include "engine/scenario/scenario_queries.h"
#include "engine/scenario/scenario_refs.h"
#include "engine/scenario/scenario_value.h"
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

// A scenario context launched on a scene written from text, with the lines a script would run.
class ScenarioOnScene : public ::testing::Test {
protected:
    explicit ScenarioOnScene(const std::string& sceneText)
        : scene_(dir_.Write("scene.json", sceneText)),
          script_(dir_.Write("script.scn", "")),
          context_(script_, script_.parent_path(), game::ResetGameState, out_) {}

    void SetUp() override {
        engine::Log::SetEcho(false);
        context_.Launch("scene.json");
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

    testing_support::SceneDir dir_;
    std::string scene_;
    std::filesystem::path script_;
    std::ostringstream out_;
    engine::ScenarioContext context_;
};

class ScenarioWorldReports : public ScenarioOnScene {
protected:
    ScenarioWorldReports() : ScenarioOnScene(kScene) {}

    physics_test::ContactProbe& Probe(const std::string& ref) {
        return engine::RequireComponent<physics_test::ContactProbe>(
            engine::ResolveScenarioRef(context_.GetWorld(), ref), "contact probe");
    }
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

// ---- Where objects are and hang ----

struct TurnCase {
    const char* written;  // the scene file's rotation
    const char* read;     // what the rotation query gives back
};

// Angles a scene file writes come back as written; a half turn reads 180 whichever way it was
// written, and an angle past it reads as its equal within -180 to 180.
constexpr TurnCase kTurns[] = {
    {"0,0,0", "0,0,0"},
    {"50,-30,0", "50,-30,0"},
    {"10,20,30", "10,20,30"},
    {"-45,135,-60", "-45,135,-60"},
    {"12.5,-97.25,33.75", "12.5,-97.25,33.75"},
    {"80,-170,170", "80,-170,170"},
    {"0,180,0", "0,180,0"},
    {"0,-180,0", "0,180,0"},
    {"0,0,180", "0,0,180"},
    {"0,270,0", "0,-90,0"},
    // Straight down or up, yaw and roll turn about one axis: a file's yaw alone comes back.
    {"90,30,0", "90,30,0"},
    {"-90,-150,0", "-90,-150,0"},
};

std::string RigScene() {
    std::string turns;
    for (size_t i = 0; i < std::size(kTurns); ++i)
        turns +=
            R"(, { "name": "Turn)" + std::to_string(i) + R"(", "rotation": [)" + kTurns[i].written + "] }";
    return R"({
  "objects": [
    { "name": "Origin" },
    { "name": "Rig", "tag": "Rig", "position": [3, 0, 0], "rotation": [0, 90, 0],
      "components": [ { "type": "ScenarioProbe" } ],
      "children": [
        { "name": "Cab", "rotation": [30, 0, 0] },
        { "name": "Wheels", "position": [0, 4, 0], "children": [ { "name": "Front" }, { "name": "Rear" } ] },
        { "name": "Trailer", "active": false }
      ] })" +
           turns + "\n  ]\n}";
}

class ScenarioObjectQueries : public ScenarioOnScene {
protected:
    ScenarioObjectQueries() : ScenarioOnScene(RigScene()) {}

    std::string PathOf(const std::string& ref) {
        return engine::ResolveScenarioRef(context_.GetWorld(), ref).Path();
    }
    std::string RefFailure(const std::string& ref) {
        try {
            return "found " + PathOf(ref);
        } catch (const engine::ScenarioFailure& e) {
            return e.what();
        }
    }
};

TEST_F(ScenarioObjectQueries, ChildrenByIndexMixWithNamesAfterEveryHead) {
    const std::pair<const char*, const char*> cases[] = {
        {"/Rig/#0", "/Rig/Cab"},
        {"/Rig/#1/#1", "/Rig/Wheels/Rear"},
        {"/Rig/#1/Front", "/Rig/Wheels/Front"},
        {"/Rig/Wheels/#0", "/Rig/Wheels/Front"},
        // An inactive child keeps its place in the count.
        {"/Rig/#2", "/Rig/Trailer"},
        {"#Rig/#1/#0", "/Rig/Wheels/Front"},
        {"@ScenarioProbe/#1/Rear", "/Rig/Wheels/Rear"},
    };
    for (const auto& [ref, path] : cases)
        EXPECT_EQ(PathOf(ref), path) << ref;
}

TEST_F(ScenarioObjectQueries, ABadChildIndexNamesTheReference) {
    const std::pair<const char*, const char*> cases[] = {
        {"/Rig/#3", "/Rig/#3: child index 3 is past the end (/Rig has 3 children)"},
        {"/Rig/#1/#2", "/Rig/#1/#2: child index 2 is past the end (/Rig/Wheels has 2 children)"},
        {"#Rig/#0/#0", "#Rig/#0/#0: child index 0 is past the end (/Rig/Cab has 0 children)"},
        {"/Rig/#x", "bad child index #x in /Rig/#x"},
        {"/Rig/#", "bad child index # in /Rig/#"},
        {"/Rig/#-1/Cab", "bad child index #-1 in /Rig/#-1/Cab"},
        {"/Rig/#1/Middle", "/Rig/Wheels has no child Middle"},
        {"/Nowhere/#0", "no object at /Nowhere"},
        {"/#0", "no object at /#0"},
    };
    for (const auto& [ref, message] : cases)
        EXPECT_EQ(RefFailure(ref), message) << ref;
}

TEST_F(ScenarioObjectQueries, RotationGivesTheSceneFilesAnglesBack) {
    for (size_t i = 0; i < std::size(kTurns); ++i) {
        const std::string actual = Query({"rotation", "/Turn" + std::to_string(i)});
        EXPECT_TRUE(engine::CompareScenarioValues(actual, "~=", kTurns[i].read))
            << kTurns[i].written << " reads " << actual << ", expected " << kTurns[i].read;
    }
}

TEST_F(ScenarioObjectQueries, RotationIsTheWorldOrientation) {
    // The cab's own pitch under the rig's yaw; the wheels have none of their own.
    EXPECT_TRUE(engine::CompareScenarioValues(Query({"rotation", "/Rig/Cab"}), "~=", "30,90,0"));
    EXPECT_TRUE(engine::CompareScenarioValues(Query({"rotation", "/Rig/Wheels"}), "~=", "0,90,0"));
}

TEST_F(ScenarioObjectQueries, DistanceIsBetweenWorldPositions) {
    // The wheels sit 4 up in the rig, which stands 3 along: 5 from the origin, not their own 4.
    EXPECT_EQ(Query({"distance", "/Rig/Wheels", "/Origin"}), "5");
    EXPECT_EQ(Query({"distance", "/Origin", "/Rig/Wheels/Front"}), "5");
    EXPECT_EQ(Query({"distance", "/Rig/Wheels", "/Rig/Cab"}), "4");
    EXPECT_EQ(Query({"distance", "/Rig", "#Rig"}), "0");
    EXPECT_EQ(Failure({"expect", "distance", "/Rig", "/Nowhere", "~=", "0"}), "no object at /Nowhere");
    EXPECT_EQ(Failure({"expect", "distance", "/Rig", "~=", "0"}), "usage: distance REF REF");
}

TEST_F(ScenarioObjectQueries, ParentIsAPathOrEmptyForARoot) {
    EXPECT_EQ(Query({"parent", "/Rig"}), "");
    EXPECT_EQ(Query({"parent", "/Rig/Wheels/Front"}), "/Rig/Wheels");
    EXPECT_EQ(Failure({"expect", "parent", "/Rig", "==", ""}), "(no failure)");
    EXPECT_EQ(Failure({"expect", "parent", "/Rig/#0", "==", "/Rig/Cab"}),
              "parent /Rig/#0 is \"/Rig\", expected == \"/Rig/Cab\"");
}

TEST_F(ScenarioObjectQueries, TimescaleSetsTheGameTimeScale) {
    Run({"timescale", "0.5"});
    EXPECT_EQ(Query({"timescale"}), "0.5");
    double before = context_.GameTime();
    Run({"frames", "10"});
    EXPECT_NEAR(context_.GameTime() - before, 5 * context_.FrameStep(), 1e-9);
    Run({"timescale", "0"});
    before = context_.GameTime();
    Run({"frames", "10"});
    EXPECT_EQ(context_.GameTime(), before) << "scale 0 stops game time";
}

TEST_F(ScenarioObjectQueries, TimescaleTakesOnlyANumberOfAtLeastZero) {
    Run({"timescale", "2"});
    for (const char* bad : {"-1", "-0.01", "fast", "", "nan", "inf", "1e40"})
        EXPECT_EQ(Failure({"timescale", bad}), std::string("timescale needs a number of at least 0: ") + bad)
            << bad;
    EXPECT_EQ(Failure({"timescale"}), "usage: timescale VALUE");
    EXPECT_EQ(Query({"timescale"}), "2") << "a bad line leaves the scale as it was";
}

}  // namespace
