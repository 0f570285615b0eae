#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/controls/driving_input.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_vehicle.h"
#include "engine/vehicle/trailer.h"
#include "game/drive/play_handler.h"
#include "game/state/trucks.h"
#include "tests/game_run.h"

namespace {

using engine::Vec3;
using testing_support::GameRun;
using testing_support::kFrame;

constexpr float kRadToDeg = 180 / std::numbers::pi_v<float>;
// 30 km/h.
constexpr float kTownSpeed = 8.3f;
// Game seconds a rig takes to come to rest after it stops: its springs and hitch settle.
constexpr double kSettle = 6;

// The tilt of a body from upright, in degrees.
float Tilt(const engine::GameObject& o) {
    const Vec3 up = o.Rotation().Rotate({0, 1, 0});
    return std::acos(std::clamp(up.y, -1.0f, 1.0f)) * kRadToDeg;
}

float Yaw(const engine::GameObject& o) {
    const Vec3 f = o.Rotation().Rotate({0, 0, 1});
    return std::atan2(f.x, f.z);
}

float Wrap(float a) {
    return std::remainder(a, 2 * std::numbers::pi_v<float>);
}

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A truck of the driving scene on a level, driven through the player's driving input.
struct Rig {
    Rig(bool offroad, int level, int truck, int trailer)
        : run(testing_support::Level(offroad, level, truck, trailer)) {
        RunGame(2.5);
        if (!Truck()) throw std::runtime_error("no player vehicle");
    }
    ~Rig() { engine::DrivingInput::ReleaseHold(); }

    engine::CarController* Truck() const { return engine::PlayerVehicle::Current(); }
    engine::Trailer* Trailer() { return run.World().FindObjectOfType<engine::Trailer>(); }
    game::PlayHandler& Handler() { return *run.World().FindObjectOfType<game::PlayHandler>(); }

    // Game seconds, whatever the game-time scale (a failed level slows it to 0.01): each frame
    // advances one frame of game time. `each` runs before every frame.
    void RunGame(double seconds, const std::function<void()>& each = {}) {
        const double end = run.World().GetClock().GameTime() + seconds;
        while (run.World().GetClock().GameTime() < end - 1e-9) {
            if (each) each();
            const double scale = std::max(0.0001f, run.World().GetClock().TimeScale());
            run.session.Frame(kFrame / scale);
        }
    }

    static void Hold(float throttle, float brake, float steer, bool handbrake = false) {
        engine::DrivingInput::Hold({throttle, brake, steer, handbrake});
    }

    // Throttle and brake that hold `speed` (metres per second, negative backwards) with `steer`.
    void Cruise(float speed, float steer) {
        const float v = Truck()->Speed;
        float pedal = std::clamp((speed - v) * 0.5f, -1.0f, 1.0f);
        // Throttle against the travel brakes: keep it on the side of the wanted direction.
        if (speed > 0) pedal = std::max(pedal, v > speed + 1 ? -1.0f : 0.0f);
        Hold(pedal, 0, steer);
    }

    void DriveAt(float speed, float steer, double seconds, const std::function<void()>& each = {}) {
        RunGame(seconds, [&] {
            Cruise(speed, steer);
            if (each) each();
        });
    }

    // Backs slowly under the trailer until it hitches.
    bool Hitch() {
        for (int i = 0; i < 400 && !(Trailer() && Trailer()->Hitched); ++i)
            RunGame(kFrame, [&] { Hold(-0.3f, 0, 0); });
        Hold(0, 1, 0);
        RunGame(1);
        return Trailer() && Trailer()->Hitched;
    }

    // The worst tilt of the truck and its trailer now.
    float WorstTilt() {
        const float truck = Tilt(Truck()->Owner());
        return Trailer() ? std::max(truck, Tilt(Trailer()->Owner())) : truck;
    }

    // The level's cones and parked trucks report nothing: what ends a run is then a fall or a
    // failure volume, and a test can drive anywhere.
    void ClearCones() {
        run.World().ForEachObject([](engine::GameObject& o) {
            if (o.Tag != "Hurdle") return;
            if (auto* box = o.GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
        });
    }

    // Steering that backs the trailer onto the line x = `lineX` heading along -z: the trailer is
    // turned towards the line, and the truck's steering sets the hitch angle that turns it.
    float BackingSteer(float lineX) {
        const float trailerYaw = Wrap(Yaw(Trailer()->Owner()));
        const float wantedYaw = std::clamp(0.1f * (Trailer()->Owner().Position().x - lineX), -0.3f, 0.3f);
        const float wantedHitch = std::clamp(-1.5f * (wantedYaw - trailerYaw), -0.4f, 0.4f);
        const float hitch = Wrap(Yaw(Truck()->Owner()) - trailerYaw);
        const float lock = Truck()->SteerLimit(Truck()->Speed) / kRadToDeg;
        return std::clamp(-3.0f * (wantedHitch - hitch) / lock, -1.0f, 1.0f);
    }

    GameRun run;
};

// The rigs of the garage: each truck with a trailer it can haul, the solo trucks alone.
struct RigChoice {
    int Truck;
    int Trailer;
};
constexpr RigChoice kEveryRig[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 3}};

std::string Name(RigChoice c) {
    return game::TakesNoTrailer(c.Truck)
               ? "truck " + std::to_string(c.Truck)
               : "truck " + std::to_string(c.Truck) + " with trailer " + std::to_string(c.Trailer);
}

TEST(HandlingTest, AtRestNoRigDriftsOrBobs) {
    // Parked as the level starts it, and hitched after backing under the trailer: after a few
    // seconds to settle, ten seconds more move nothing by a centimetre, nor up and down by a
    // millimetre.
    for (const RigChoice c : kEveryRig) {
        for (const bool hitched : {false, true}) {
            if (hitched && game::TakesNoTrailer(c.Truck)) continue;
            SCOPED_TRACE(Name(c) + (hitched ? ", hitched" : ""));
            Rig rig(false, 1, c.Truck, c.Trailer);
            if (hitched) {
                ASSERT_TRUE(rig.Hitch());
            }
            engine::DrivingInput::ReleaseHold();
            rig.RunGame(kSettle);
            std::vector<engine::GameObject*> bodies{&rig.Truck()->Owner()};
            if (rig.Trailer()) bodies.push_back(&rig.Trailer()->Owner());
            std::vector<Vec3> start;
            std::vector<float> lowest, highest;
            for (const engine::GameObject* b : bodies) {
                start.push_back(b->Position());
                lowest.push_back(b->Position().y);
                highest.push_back(b->Position().y);
            }
            rig.RunGame(10, [&] {
                for (size_t i = 0; i < bodies.size(); ++i) {
                    lowest[i] = std::min(lowest[i], bodies[i]->Position().y);
                    highest[i] = std::max(highest[i], bodies[i]->Position().y);
                }
            });
            for (size_t i = 0; i < bodies.size(); ++i) {
                SCOPED_TRACE(bodies[i]->Name);
                EXPECT_LT((bodies[i]->Position() - start[i]).Length(), 0.01f);
                EXPECT_LT(highest[i] - lowest[i], 0.001f);
            }
        }
    }
}

TEST(HandlingTest, FullLockAtTownSpeedStaysUpright) {
    for (const RigChoice c : kEveryRig) {
        SCOPED_TRACE(Name(c));
        Rig rig(false, 1, c.Truck, c.Trailer);
        rig.ClearCones();
        if (!game::TakesNoTrailer(c.Truck)) {
            ASSERT_TRUE(rig.Hitch());
        }
        rig.DriveAt(kTownSpeed, 0, 6);
        ASSERT_NEAR(rig.Truck()->Speed, kTownSpeed, 0.5f);
        const int wheels = rig.Truck()->WheelsOnGround;
        float worst = 0;
        int fewestWheels = wheels;
        for (const float steer : {1.0f, -1.0f})
            rig.DriveAt(kTownSpeed, steer, 8, [&] {
                worst = std::max(worst, rig.WorstTilt());
                fewestWheels = std::min(fewestWheels, rig.Truck()->WheelsOnGround);
            });
        EXPECT_LT(worst, 8.0f);
        // Inner wheels of the lightly sprung tandem axles may go light for a moment, never a side.
        EXPECT_GT(fewestWheels, wheels / 2) << "the truck lifted a side";
        EXPECT_FALSE(rig.Handler().OverPanel->ActiveSelf());
    }
}

TEST(HandlingTest, AFlungTurnTipsTheRigAndTheFallWatcherEndsTheLevel) {
    // Flat out for a long straight, then full lock without slowing down.
    for (const RigChoice c : {RigChoice{3, 1}, RigChoice{4, 2}}) {
        SCOPED_TRACE(Name(c));
        Rig rig(false, 1, c.Truck, c.Trailer);
        rig.ClearCones();
        ASSERT_TRUE(rig.Hitch());
        rig.DriveAt(30, 0, 14);
        ASSERT_GT(rig.Truck()->Speed, 20.0f);
        float worst = 0;
        rig.DriveAt(30, 1, 8, [&] { worst = std::max(worst, rig.WorstTilt()); });
        EXPECT_GT(worst, 80.0f) << "the rig stayed on its wheels";
        // With the cones gone and no failure volume on the way, only the roof on the ground fails it.
        EXPECT_TRUE(rig.Handler().OverPanel->ActiveSelf());
        rig.RunGame(3);
        EXPECT_TRUE(rig.Handler().GameOverPanel->ActiveSelf());
    }
}

TEST(HandlingTest, AJackKnifeEndsInAStoppedRigThatStaysTogether) {
    for (const RigChoice c : {RigChoice{0, 0}, RigChoice{5, 3}}) {
        SCOPED_TRACE(Name(c));
        Rig rig(false, 1, c.Truck, c.Trailer);
        rig.ClearCones();
        ASSERT_TRUE(rig.Hitch());
        engine::GameObject& truck = rig.Truck()->Owner();
        engine::GameObject& trailer = rig.Trailer()->Owner();
        const Vec3 truckStart = truck.Position();
        const Vec3 trailerStart = trailer.Position();
        float driven = 0;
        float thrown = 0;
        float folded = 0;
        bool finite = true;
        Vec3 last = truckStart;
        auto watch = [&] {
            const Vec3 now = truck.Position();
            finite = finite && Finite(now) && Finite(trailer.Position());
            if (!finite) return;
            driven += (now - last).Length();
            last = now;
            thrown = std::max({thrown, (now - truckStart).Length() - driven,
                               (trailer.Position() - trailerStart).Length() - driven});
            folded = std::max(folded, std::abs(Wrap(Yaw(truck) - Yaw(trailer))) * kRadToDeg);
        };
        // Up to speed, then full lock and the brakes at once; then backing hard on full lock, which
        // folds the trailer up to its stop; then the brakes.
        rig.DriveAt(14, 0, 8, watch);
        rig.RunGame(3, [&] {
            Rig::Hold(0, 1, 1);
            watch();
        });
        rig.DriveAt(-6, -1, 8, watch);
        rig.RunGame(5, [&] {
            Rig::Hold(0, 1, 0);
            watch();
        });
        ASSERT_TRUE(finite) << "a body's position went to NaN or infinity";
        EXPECT_GT(folded, 60.0f) << "the rig never jack-knifed";
        const Vec3 truckStopped = truck.Position();
        const Vec3 trailerStopped = trailer.Position();
        rig.RunGame(1, [] { Rig::Hold(0, 1, 0); });
        EXPECT_LT((truck.Position() - truckStopped).Length(), 0.02f) << "the truck did not stop";
        EXPECT_LT((trailer.Position() - trailerStopped).Length(), 0.02f) << "the trailer did not stop";
        EXPECT_LT(thrown, 2.0f) << "a body got further from its start than the truck drove";
        EXPECT_TRUE(rig.Trailer()->Hitched);
        EXPECT_LT((rig.Trailer()->KingpinPosition() - rig.Truck()->CouplingPosition()).Length(), 0.3f);
        EXPECT_LT(rig.WorstTilt(), 10.0f);
    }
}

TEST(HandlingTest, DrivingOffTheBridgeEndsTheLevel) {
    // Off-road level 6 crosses a river on a deck 1.6 m up, with no cones along its edges.
    Rig rig(true, 6, 1, 0);
    rig.ClearCones();
    engine::GameObject& truck = rig.Truck()->Owner();
    rig.RunGame(6, [] { Rig::Hold(0.8f, 0, 0); });
    ASSERT_GT(truck.Position().y, 1.2f) << "not on the deck";
    ASSERT_FALSE(rig.Handler().OverPanel->ActiveSelf());
    rig.RunGame(3, [] { Rig::Hold(0.8f, 0, 1); });
    rig.RunGame(3, [] { Rig::Hold(0, 1, 0); });
    EXPECT_LT(truck.Position().y, 0.5f) << "the truck did not come down";
    EXPECT_TRUE(rig.Handler().OverPanel->ActiveSelf());
    EXPECT_TRUE(rig.Handler().GameOverPanel->ActiveSelf());
}

TEST(HandlingTest, AReversingRigIsSteeredIntoTheBay) {
    // Parking level 5: the bay lies straight behind the start, some 60 m back. The rig first pulls forward on
    // a left and a right curve, which leaves it off the lane's line and at an angle.
    for (const bool steered : {true, false}) {
        SCOPED_TRACE(steered ? "steered" : "backed straight");
        Rig rig(false, 5, 0, 0);
        ASSERT_TRUE(rig.Hitch());
        rig.DriveAt(3, -0.5f, 2.5);
        rig.DriveAt(3, 0.5f, 2);
        rig.RunGame(2, [] { Rig::Hold(0, 1, 0); });
        const engine::GameObject& trailer = rig.Trailer()->Owner();
        ASSERT_GT(std::abs(trailer.Position().x), 1.0f);
        ASSERT_GT(std::abs(Yaw(trailer)) * kRadToDeg, 5.0f);
        rig.RunGame(60, [&] { rig.Cruise(-1.5f, steered ? rig.BackingSteer(0) : 0); });
        EXPECT_EQ(rig.Handler().ParkingLevelCompletedanel->ActiveSelf(), steered);
        if (steered) {
            EXPECT_FALSE(rig.Handler().OverPanel->ActiveSelf());
        }
    }
}

}  // namespace
