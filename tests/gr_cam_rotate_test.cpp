#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/time/clock.h"
#include "game/world/gr_cam_rotate.h"

namespace {

using engine::Quat;
using engine::Vec3;

struct Rig {
    engine::World world;
    engine::GameObject* pivot = nullptr;

    Rig() {
        world.ActivateScene(std::make_unique<engine::Scene>("GRCamRotateTest", 0));
        pivot = world.CreateObject("Pivot");
        pivot->AddComponent<game::GRCamRotate>();
    }
    void Frames(int n, double step) {
        for (int i = 0; i < n; ++i)
            world.Frame(step);
    }
};

float DegreesBetween(Vec3 a, Vec3 b) {
    return std::acos(std::fmin(1.0f, a.Normalized().Dot(b.Normalized()))) * 180 / std::numbers::pi_v<float>;
}

// A step per frame, not per second: the same turn at every frame rate, and while the game stands.
TEST(GRCamRotateTurn, ThreeTenthsOfADegreeEveryFrame) {
    struct Case {
        double Step;
        float Scale;
    };
    for (const Case& c : {Case{1.0 / 60, 1}, Case{1.0 / 30, 1}, Case{0.1, 1}, Case{1.0 / 60, 0}}) {
        Rig rig;
        engine::Time::SetTimeScale(c.Scale);
        rig.Frames(100, c.Step);
        EXPECT_NEAR(rig.pivot->Rotation().ToEuler().y, 30, 1e-3f)
            << c.Step << " s a frame, scale " << c.Scale;
    }
}

// Rolled onto its side, its own up axis is world -x: it keeps that axis and turns about it.
TEST(GRCamRotateTurn, AboutItsOwnUpAxis) {
    Rig rig;
    rig.pivot->SetRotation(Quat::Euler({0, 0, 90}));
    const Vec3 forward = rig.pivot->Forward();
    rig.Frames(100, 1.0 / 60);
    const Vec3 upAfter = rig.pivot->Rotation().Rotate({0, 1, 0});
    EXPECT_NEAR(upAfter.x, -1, 1e-4f);
    EXPECT_NEAR(upAfter.y, 0, 1e-4f);
    EXPECT_NEAR(upAfter.z, 0, 1e-4f);
    EXPECT_NEAR(DegreesBetween(rig.pivot->Forward(), forward), 30, 1e-2f);
}

// The rig's camera is a child: turning the pivot carries it round the point the pivot stands on.
TEST(GRCamRotateTurn, AChildCameraCirclesThePivot) {
    Rig rig;
    rig.pivot->SetPosition({0, 0, 4});
    engine::GameObject* camera = rig.world.CreateObject("Camera", rig.pivot);
    camera->LocalPosition = {0, 3, -10};
    rig.Frames(300, 1.0 / 60);
    const Vec3 at = camera->Position();
    EXPECT_NEAR(at.x, -10, 1e-3f);
    EXPECT_NEAR(at.y, 3, 1e-4f);
    EXPECT_NEAR(at.z, 4, 1e-3f);
}

}  // namespace
