#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/time/clock.h"
#include "game/world/oscillate.h"
#include "tests/scene_test_files.h"

namespace {

using engine::Vec3;
using game::Oscillate;

// Binary fractions: the frames land exactly on the times the cases name.
constexpr double kFrame = 0.25;

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

struct Marker {
    engine::World world;
    engine::GameObject* object = nullptr;

    Marker() {
        world.ActivateScene(std::make_unique<engine::Scene>("OscillateTest", 0));
        object = world.CreateObject("Marker");
        object->SetPosition({1, 5, 3});
        auto* oscillate = object->AddComponent<Oscillate>();
        oscillate->height = 2;
        oscillate->speed = 3.14159f;
    }
    void RunFor(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame)
            world.Frame(kFrame);
    }
};

// height 2 and speed 3.14159: a half period is one second.
TEST(OscillateCurve, TheLiftFollowsTheSineOfGameTimeAboutTheFirstFramesPlace) {
    struct Case {
        double Time;
        float Y;
    };
    for (const Case& c : {Case{0.5, 7}, Case{1, 5}, Case{1.5, 3}, Case{2.5, 7}}) {
        Marker marker;
        marker.RunFor(c.Time);
        ExpectNear(marker.object->Position(), {1, c.Y, 3});
        ExpectNear(marker.object->GetComponent<Oscillate>()->_initPos, {1, 5, 3});
    }
}

TEST(OscillateCurve, HalfTheTimeScaleHalvesThePace) {
    Marker marker;
    engine::Time::SetTimeScale(0.5f);
    marker.RunFor(1);
    ExpectNear(marker.object->Position(), {1, 7, 3});
    engine::Time::SetTimeScale(0);
    marker.RunFor(1);
    ExpectNear(marker.object->Position(), {1, 7, 3});
}

// The curve runs on the time since the app started: a marker of a scene loaded later is in step
// with one that has bobbed since the start.
TEST(OscillateCurve, AReloadedSceneGoesOnFromTheAppsTime) {
    testing_support::SceneDir dir;
    const std::string file = dir.Write("Markers.json", R"({ "objects": [
        { "name": "Marker", "position": [0, 10, 0],
          "components": [ { "type": "Oscillate", "height": 2, "speed": 3.14159 } ] } ] })");
    engine::World world;
    world.ActivateScene(std::make_unique<engine::Scene>("Before", 0));
    world.Frame(kFrame);
    world.LoadSceneNow(file);
    world.Frame(kFrame);
    const engine::GameObject* marker = world.ActiveScene()->FindRoot("Marker");
    ASSERT_NE(marker, nullptr);
    ExpectNear(marker->Position(), {0, 12, 0});
}

}  // namespace
