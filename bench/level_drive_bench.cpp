// A driving frame on a real level: off-road level 1 of the driving scene, with the default truck
// hitched to its trailer, as the menu starts it. The rig backs under the trailer, hitches, then
// holds a steady pace down the level's straight; every timed frame checks that all of its wheels
// that should touch the ground do. Beside the frame's own time, the time Bullet spends in its
// steps inside those same frames (taken from the world's tick callbacks), and the world's own step
// timed bare on the same level.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "engine/app/app_session.h"
#include "engine/app/platform.h"
#include "engine/base/log.h"
#include "engine/controls/driving_input.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_vehicle.h"
#include "engine/vehicle/trailer.h"
#include "game/menu/main_ui.h"
#include "game/state/game_state.h"
#include "tests/scene_test_files.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr float kPace = 4;  // metres per second down the straight

// Adds up the wall time between each internal step's start and end.
struct BulletClock {
    std::chrono::steady_clock::time_point Began;
    double Seconds = 0;
    long Steps = 0;

    static void Before(btDynamicsWorld* world, btScalar) {
        static_cast<BulletClock*>(world->getWorldUserInfo())->Began = std::chrono::steady_clock::now();
    }
    static void After(btDynamicsWorld* world, btScalar) {
        auto* clock = static_cast<BulletClock*>(world->getWorldUserInfo());
        clock->Seconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - clock->Began).count();
        ++clock->Steps;
    }
};

struct Level {
    testing_support::SceneDir data;
    std::unique_ptr<engine::AppSession> session;
    engine::CarController* truck = nullptr;
    engine::Trailer* trailer = nullptr;

    Level() {
        game::ResetGameState();
        engine::AppOptions options;
        options.DataDir = data.Path();
        session = std::make_unique<engine::AppSession>(options);
        World().AddOverride({"CrossPromotionManager", "IconAdXmlFileLink", "file:houseads/icon_feed.xml"});
        World().AddOverride({"CrossPromotionManager", "PopUpAdXmlFileLink", "file:houseads/popup_feed.xml"});
        session->Launch();
        session->Frame(kFrame);
        auto* menu = World().FindObjectOfType<game::MainUI>();
        if (!menu) return;
        menu->OnButtonClick("OnMainPlayButton");
        menu->OnButtonClick("TruckScrPlayButton");
        menu->OnButtonClick("TrailerScrPlayButton");
        menu->OnSelectTrailerCargo(0);
        menu->OnButtonClick("OffroadeMode");
        menu->OnSelectLevel(1);
        for (int i = 0; i < 12 * 60 && !InPlayground(); ++i)
            session->Frame(kFrame);
        Frames(120, {});
        truck = engine::PlayerVehicle::Current();
        if (!truck) return;
        Frames(180, {-0.3f, 0, 0, false});  // back under the trailer
        trailer = truck->HitchedTrailer();
    }
    ~Level() { engine::DrivingInput::ReleaseHold(); }

    engine::World& World() { return session->GetWorld(); }
    bool InPlayground() { return World().ActiveScene() && World().ActiveScene()->Name() == "Playground"; }
    void Frames(int count, const engine::DrivingCommand& command) {
        engine::DrivingInput::Hold(command);
        for (int i = 0; i < count; ++i)
            session->Frame(kFrame);
    }
    // Throttle up to the pace and coast above it, straight ahead.
    void HoldPace() { engine::DrivingInput::Hold({truck->Speed < kPace ? 0.5f : 0.0f, 0, 0, false}); }
    [[nodiscard]] bool Hitched() const { return truck && trailer && trailer->Hitched; }
    [[nodiscard]] bool OnItsWheels() const {
        return Hitched() && truck->WheelsOnGround == 6 && trailer->WheelsOnGround == 4;
    }
};

// Brings the hitched rig up to its pace on the straight; false when it is not on its wheels there.
bool UpToPace(Level& level) {
    if (!level.Hitched()) return false;
    for (int i = 0; i < 300; ++i) {
        level.HoldPace();
        level.session->Frame(kFrame);
    }
    return level.OnItsWheels() && level.truck->Speed > kPace * 0.75f;
}

// 480 frames (8 s of play, 32 m of the straight, short of the level's target) per run, each run on
// a freshly started level.
constexpr int kTimedFrames = 480;

// One timed frame, kept out of line so that a profiler can collect these frames alone (callgrind's
// --toggle-collect='*TimedDrivingFrame*').
[[gnu::noinline]] double TimedDrivingFrame(Level& level) {
    level.HoldPace();
    const auto began = std::chrono::steady_clock::now();
    level.session->Frame(kFrame);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

void BM_LevelDrivingFrame60Hz(benchmark::State& state) {
    engine::Log::SetEcho(false);
    Level level;
    if (!UpToPace(level)) return state.SkipWithError("the rig is not driving hitched on its wheels");
    btDiscreteDynamicsWorld& native = level.session->GetPlatform().Physics().NativeWorld();
    BulletClock bullet;
    native.setInternalTickCallback(&BulletClock::Before, &bullet, true);
    native.setInternalTickCallback(&BulletClock::After, &bullet, false);
    double frames = 0;
    for (auto _ : state) {
        const double took = TimedDrivingFrame(level);
        state.SetIterationTime(took);
        frames += took;
        if (!level.OnItsWheels() || level.truck->Speed < kPace * 0.75f) {
            state.SkipWithError("a wheel left the ground or the rig stopped");
            break;
        }
    }
    native.setInternalTickCallback(nullptr, nullptr, true);
    native.setInternalTickCallback(nullptr, nullptr, false);
    const double expectedSteps =
        static_cast<double>(state.iterations()) * kFrame / level.World().GetClock().FixedStep();
    if (std::abs(static_cast<double>(bullet.Steps) - expectedSteps) > 1.5)
        return state.SkipWithError("the frames did not hold the physics steps their time asks for");
    state.counters["x_bullet"] = frames / bullet.Seconds;
    state.counters["x_real_time"] = static_cast<double>(state.iterations()) * kFrame / frames;
    state.counters["steps_per_frame"] =
        static_cast<double>(bullet.Steps) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LevelDrivingFrame60Hz)->Iterations(kTimedFrames)->Repetitions(5)->UseManualTime();

// The same level's Bullet world stepped bare, from the same point of the same drive: its vehicles
// keep the controls they last had, and none of the engine's work runs around the steps.
void BM_LevelBulletStep(benchmark::State& state) {
    engine::Log::SetEcho(false);
    Level level;
    if (!UpToPace(level)) return state.SkipWithError("the rig is not driving hitched on its wheels");
    btDiscreteDynamicsWorld& native = level.session->GetPlatform().Physics().NativeWorld();
    const auto step = static_cast<btScalar>(level.World().GetClock().FixedStep());
    for (auto _ : state) {
        native.stepSimulation(step, 0, step);
        if (!level.OnItsWheels()) {
            state.SkipWithError("a wheel left the ground");
            break;
        }
    }
}
BENCHMARK(BM_LevelBulletStep)->Iterations(kTimedFrames)->Repetitions(5);

}  // namespace
