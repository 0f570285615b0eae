#pragma once

// A truck and trailer built in code for the vehicle tests and benchmarks: a three-axle tractor of
// 8 t and a two-axle trailer of 10 t with landing gear, on a flat ground, in a physics test world.
// Vehicles face +z; +x is their right.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/trailer.h"
#include "engine/vehicle/wheel.h"
#include "tests/physics_test_world.h"

namespace vehicle_test {

using engine::Vec3;

inline constexpr float kDegToRad = std::numbers::pi_v<float> / 180;

// The coupling and the kingpin, along the vehicles' length: a trailer whose origin is 6.1 m behind
// its truck's has its kingpin on the coupling.
inline constexpr float kCouplingZ = -1.6f;
inline constexpr float kKingpinZ = 4.5f;

struct Rig {
    physics_test::TestWorld w;

    engine::GameObject* Ground(Vec3 centre = {0, -0.5f, 0}, Vec3 size = {600, 1, 600},
                               float tiltDegrees = 0) {
        engine::GameObject* g = w.Object("Ground", centre);
        g->SetRotation(engine::Quat::Euler({tiltDegrees, 0, 0}));
        w.Box(g, size);
        return g;
    }

    void Part(engine::GameObject* parent, const char* name, Vec3 centre, Vec3 size) {
        engine::GameObject* o = w.Object(name, {}, parent);
        o->LocalPosition = centre;
        w.Box(o, size);
    }

    void AddWheel(engine::GameObject* parent, Vec3 at, float radius, bool steered, bool driven,
                  bool gear = false) {
        engine::GameObject* o = w.Object("Wheel", {}, parent);
        o->LocalPosition = at;
        auto* wheel = o->AddComponent<engine::Wheel>();
        wheel->Radius = radius;
        wheel->SuspensionRest = 0.4f;
        wheel->Steered = steered;
        wheel->Driven = driven;
        wheel->Handbrake = driven;
        wheel->LandingGear = gear;
    }

    engine::CarController* Truck(Vec3 at = {}, float yawDegrees = 0) {
        engine::GameObject* t = w.Object("Truck", at);
        t->Tag = "Vehicle";
        t->SetRotation(engine::Quat::Euler({0, yawDegrees, 0}));
        auto* body = w.Body(t, 8000);
        body->CenterOfMass = {0, 1.3f, 0.4f};
        Part(t, "Chassis", {0, 0.8f, 0.25f}, {2.4f, 0.6f, 6.5f});
        Part(t, "Cab", {0, 1.9f, 2.5f}, {2.4f, 2.2f, 2.0f});
        for (float x : {-1.0f, 1.0f}) {
            AddWheel(t, {x, 0.5f, 2.6f}, 0.5f, true, false);
            AddWheel(t, {x, 0.5f, -1.1f}, 0.5f, false, true);
            AddWheel(t, {x, 0.5f, -2.4f}, 0.5f, false, true);
        }
        auto* car = t->AddComponent<engine::CarController>();
        car->Coupling = {0, 1.2f, kCouplingZ};
        return car;
    }

    engine::Trailer* MakeTrailer(Vec3 at = {0, 0, -12}, float yawDegrees = 0) {
        engine::GameObject* t = w.Object("Trailer", at);
        t->Tag = "Trailer";
        t->SetRotation(engine::Quat::Euler({0, yawDegrees, 0}));
        auto* body = w.Body(t, 10000);
        body->CenterOfMass = {0, 1.9f, -0.5f};
        Part(t, "Deck", {0, 2.3f, -0.15f}, {2.5f, 2.0f, 11.3f});
        for (float x : {-1.0f, 1.0f}) {
            AddWheel(t, {x, 0.5f, -3.6f}, 0.5f, false, false);
            AddWheel(t, {x, 0.5f, -4.9f}, 0.5f, false, false);
            AddWheel(t, {x, 0.3f, 1.5f}, 0.3f, false, false, true);
        }
        auto* trailer = t->AddComponent<engine::Trailer>();
        trailer->Kingpin = {0, 1.2f, kKingpinZ};
        return trailer;
    }

    void Seconds(double s) { w.Step(static_cast<int>(std::lround(s / physics_test::kStep))); }

    // Drives with a fixed command until the condition holds or the time is up; true if it held.
    template <class Condition>
    bool DriveUntil(engine::CarController& car, engine::DrivingCommand command, double seconds,
                    Condition done) {
        car.Command = command;
        for (int i = 0; i < static_cast<int>(seconds / physics_test::kStep); ++i) {
            if (done()) return true;
            w.Step();
        }
        return done();
    }
};

// Degrees about the up axis from +z towards +x.
inline float Heading(const engine::GameObject& o) {
    const Vec3 f = o.Forward();
    return std::atan2(f.x, f.z) / kDegToRad;
}

// How far the object's up axis leans from the vertical, in degrees.
inline float Lean(const engine::GameObject& o) {
    return std::acos(std::clamp(o.Rotation().Rotate({0, 1, 0}).y, -1.0f, 1.0f)) / kDegToRad;
}

}  // namespace vehicle_test
