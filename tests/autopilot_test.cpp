/*
 * Drives the real Playground scene with the autopilot and checks the report it gives back. Each
 * test hands over a mode, a level and the longest rig, loads the scene, then alternates the
 * pilot's step with a world frame until the pilot finishes or the simulated time runs out. The
 * outcomes covered are completed, failed and drove through, along with the reason and the
 * measurements that go with them. The last test measures trucks and trailers in the loaded scene,
 * to hold the two longest-rig constants to what the scene contains.
 */
#include "game/autopilot/autopilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/app/application.h"
#include "engine/app/platform.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_vehicle.h"
#include "engine/vehicle/trailer.h"
#include "engine/vehicle/wheel.h"
#include "game/drive/play_handler.h"
#include "game/state/game_state.h"
#include "game/state/run_choice.h"
#include "game/state/trucks.h"
#include "game/world/route_point.h"

namespace {

using game::Autopilot;
using game::AutopilotReport;

// Seconds of simulated time in one frame. It is both the step given to the world and the amount
// the drive loop counts, so 60 s is about 3000 frames however fast the machine is.
constexpr double kFrame = 0.02;

// The real driving scene with the level and rig the garage would hand over, loaded straight away.
class AutopilotTest : public ::testing::Test {
protected:
    // The state reset is a free function, acting on state outside the fixture, so it runs before
    // each test to keep one test's choice out of the next. The store and the build list are in
    // place before any scene is loaded by name.
    void SetUp() override {
        game::ResetGameState();
        engine::Log::SetEcho(false);
        world.Store().OpenInMemory();
        world.SetBuildList(engine::Application::LoadBuildList(engine::Application::DefaultBuildList()));
    }

    // The choice is handed over before the scene loads, so that it is already there for the load
    // to use. A test may call this more than once.
    void Load(bool offroad, int level) {
        game::HandOver({.Mode = game::ModeOf(offroad),
                        .Level = level,
                        .Truck = game::kLongestRigTruck,
                        .Trailer = game::kLongestRigTrailer});
        world.LoadSceneNow("Playground");
    }

    // The pilot acts before each frame, so the frame simulates what it has just decided. The loop
    // also ends when the time is used up, which is why callers check Finished() separately. Time
    // starts from zero at each call while the pilot keeps its own state, so a second call carries
    // on the same drive.
    AutopilotReport Drive(Autopilot& pilot, double seconds) {
        for (double t = 0; t < seconds && !pilot.Finished(); t += kFrame) {
            pilot.BeforeFrame(world);
            world.Frame(kFrame);
        }
        return pilot.Report();
    }

    // Declared before the platform, which is built on a reference to it. Members are destroyed in
    // reverse order, so the world also outlives the platform.
    engine::World world;
    engine::Platform platform{world};
};

// Off its route the autopilot drives where the route leads, as a driver misled would: into the
// cone line, which fails the level, and the report says which obstacle ended it.
TEST_F(AutopilotTest, AFailedLevelSaysWhatEndedIt) {
    Load(true, 1);
    // Only route points active in the hierarchy move, all by the same 6 m along x, so the route
    // keeps its shape and is merely in the wrong place.
    for (engine::Component* c : world.AllComponents())
        if (auto* point = dynamic_cast<game::RoutePoint*>(c); point && point->Owner().ActiveInHierarchy())
            point->Owner().LocalPosition.x -= 6;
    Autopilot pilot;
    const AutopilotReport report = Drive(pilot, 60);
    ASSERT_TRUE(pilot.Finished());
    EXPECT_EQ(report.Outcome, AutopilotReport::Result::Failed);
    EXPECT_NE(report.Why.find("game over: hit an obstacle (/OffroadLevels/Level1/Edge"), std::string::npos)
        << report.Why;
    // It must have travelled before the end, so a failure on the spot would not pass.
    EXPECT_GT(report.Distance, 3);
}

TEST_F(AutopilotTest, ALevelNotDoneInTimeIsATimeout) {
    Load(false, 16);
    Autopilot::Limits limits;
    // Shorter than the 30 s given to Drive, so it is the pilot's own limit that ends the run,
    // after about 400 frames, and not the loop.
    limits.TimeoutSeconds = 8;
    Autopilot pilot(limits);
    const AutopilotReport report = Drive(pilot, 30);
    ASSERT_TRUE(pilot.Finished());
    EXPECT_EQ(report.Outcome, AutopilotReport::Result::Failed);
    EXPECT_EQ(report.Why, "timeout");
    EXPECT_NEAR(report.GameSeconds, 8, 0.1);
}

// It hitches as a player does before it drives: backing under the trailer at the depot.
TEST_F(AutopilotTest, HitchesBeforeItDrivesOffAndKeepsTheTrailer) {
    Load(true, 2);
    const auto* trailer = world.FindObjectOfType<engine::Trailer>();
    ASSERT_NE(trailer, nullptr);
    Autopilot pilot;
    // This report is dropped: the call only gives the pilot 5 s to hitch. The next Drive goes on
    // with the same pilot for up to 60 s more.
    Drive(pilot, 5);
    EXPECT_TRUE(trailer->Hitched);
    const AutopilotReport report = Drive(pilot, 60);
    EXPECT_EQ(report.Outcome, AutopilotReport::Result::Completed) << report.Why;
    EXPECT_TRUE(trailer->Hitched);
    // The lower bound shows that the angle was really recorded on a drive with turns; the upper
    // one that the trailer never came near folding against the truck.
    EXPECT_GT(report.WorstTrailerAngle, 3);
    EXPECT_LT(report.WorstTrailerAngle, 45);
}

// The gauge fills only while the rig stands in the target: stopping there completes the level,
// driving through at 15 km/h or more does not, and the report says how slow it went inside.
TEST_F(AutopilotTest, CompletesByStandingInTheTargetAndNotByDrivingThroughIt) {
    struct Case {
        float through;  // 0: stop in the target
        AutopilotReport::Result outcome;
    };
    for (const Case c : {Case{0, AutopilotReport::Result::Completed},
                         Case{16.5f / 3.6f, AutopilotReport::Result::DroveThrough}}) {
        Load(true, 1);
        Autopilot pilot;
        // 16.5 km/h is 4.58 m/s, against the 4.17 m/s (15 km/h) checked below, which leaves 1.5
        // km/h for the speed to dip inside the target.
        if (c.through > 0) pilot.DriveThrough(c.through);
        const AutopilotReport report = Drive(pilot, 120);
        ASSERT_TRUE(pilot.Finished());
        EXPECT_EQ(report.Outcome, c.outcome) << report.Why;
        // An assertion, not an expectation, because the optional is dereferenced next.
        ASSERT_TRUE(report.SlowestInTarget.has_value());
        if (c.through > 0)
            EXPECT_GE(*report.SlowestInTarget, 15 / 3.6f);
        else
            EXPECT_LT(*report.SlowestInTarget, 0.5f);
    }
}

TEST_F(AutopilotTest, ATruckWithoutAParkingSensorIsNamed) {
    Load(true, 1);
    world.Frame(kFrame);
    engine::CarController* truck = engine::PlayerVehicle::Current();
    ASSERT_NE(truck, nullptr);
    for (const auto& child : truck->Owner().Children())
        if (child->Name == "ParkSensor") engine::Destroy(child.get());
    // Steps the world once after the destroy call, before the pilot exists.
    world.Frame(kFrame);
    Autopilot pilot;
    const AutopilotReport report = Drive(pilot, 10);
    ASSERT_TRUE(pilot.Finished());
    EXPECT_EQ(report.Outcome, AutopilotReport::Result::Failed);
    EXPECT_EQ(report.Why, "the truck has no parking sensor");
}

// Distance along z from the foremost to the rearmost counted wheel among the body's direct
// children: wheels at 2.5 and -1.5 give 4. Landing gear is left out, and with trailer false so are
// wheels that neither steer nor drive. With no wheel counted the start values remain and the
// result is about -2e9, not zero.
float AxleSpan(const engine::GameObject& body, bool trailer) {
    float front = -1e9f;
    float rear = 1e9f;
    for (const auto& child : body.Children()) {
        const auto* wheel = child->GetComponent<engine::Wheel>();
        if (!wheel || wheel->LandingGear) continue;
        if (!trailer && !wheel->Steered && !wheel->Driven) continue;
        front = std::max(front, child->LocalPosition.z);
        rear = std::min(rear, child->LocalPosition.z);
    }
    return front - rear;
}

// The rig the autopilot proves every level with is the longest the garage offers.
TEST_F(AutopilotTest, TheLongestRigIsTheLongestInTheScene) {
    Load(true, 1);
    const auto* handler = world.FindObjectOfType<game::PlayHandler>();
    ASSERT_NE(handler, nullptr);
    // The longest truck is skipped because the strict comparison would fail against itself. A tie
    // with another truck fails too.
    for (size_t i = 0; i < handler->TruckLevels.size(); ++i) {
        if (game::TakesNoTrailer(static_cast<int>(i)) || static_cast<int>(i) == game::kLongestRigTruck)
            continue;
        EXPECT_LT(AxleSpan(*handler->TruckLevels[i], false),
                  AxleSpan(*handler->TruckLevels[game::kLongestRigTruck], false))
            << "truck " << i;
    }
    // Length from the kingpin to the mean position of the trailer's wheels: a kingpin at 4 with
    // wheels at -3, -3, -4 and -4 gives 4 - (-3.5) = 7.5. Without counted wheels this is 0 / 0, a
    // NaN, and the comparison below fails.
    auto base = [&](size_t t) {
        const auto* trailer = handler->Trailers[t]->GetComponent<engine::Trailer>();
        float axles = 0;
        int count = 0;
        for (const auto& child : handler->Trailers[t]->Children())
            if (const auto* w = child->GetComponent<engine::Wheel>(); w && !w->LandingGear) {
                axles += child->LocalPosition.z;
                ++count;
            }
        return trailer->Kingpin.z - axles / static_cast<float>(count);
    };
    for (size_t t = 0; t < handler->Trailers.size(); ++t) {
        if (static_cast<int>(t) == game::kLongestRigTrailer) continue;
        EXPECT_LT(base(t), base(game::kLongestRigTrailer)) << "trailer " << t;
    }
}

}  // namespace
