/*
 * Carries a Rigidbody on raycast wheels and gives derived vehicles the means to brake it, hold it
 * and link it to another body. Each physics step first makes sure the wheels are built, then
 * refreshes the speed and the ground contact count, and only then calls Drive, so an override
 * works with the current step's readings. Linking two bodies makes each one's wheel rays ignore
 * the other's chassis, and that list is worked out again whenever the link changes or the wheels
 * are built.
 */
#include "engine/vehicle/wheeled_body.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/core/game_object.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/time/clock.h"
#include "engine/vehicle/raycast_wheels.h"
#include "engine/vehicle/wheel.h"

namespace engine {

static const bool registered = RegisterComponent<WheeledBody>("WheeledBody");

namespace {
// How briskly a held body returns to where it stopped, per second.
constexpr float kHoldRate = 8;
}  // namespace

void WheeledBody::Describe(TypeInfo<WheeledBody>& t) {
    t.Field("SuspensionStiffness", &WheeledBody::SuspensionStiffness)
        .Field("SuspensionDamping", &WheeledBody::SuspensionDamping)
        .Field("SuspensionTravel", &WheeledBody::SuspensionTravel)
        .Field("Grip", &WheeledBody::Grip)
        .Field("RollInfluence", &WheeledBody::RollInfluence)
        .Field("DrawnTop", &WheeledBody::DrawnTop)
        .Field("Speed", &WheeledBody::Speed)
        .Field("WheelsOnGround", &WheeledBody::WheelsOnGround);
}

WheeledBody::WheeledBody() : wheels_(std::make_unique<detail::RaycastWheels>()) {}

// Defined here because the header only forward-declares RaycastWheels, and unique_ptr needs the
// complete type to delete it.
WheeledBody::~WheeledBody() = default;

// A failed search is not remembered: the ref stays empty and the next call looks again, so a
// Rigidbody added later is found.
Rigidbody* WheeledBody::Body() const {
    if (Rigidbody* known = body_.Get()) return known;
    body_ = Owner().GetComponent<Rigidbody>();
    return body_.Get();
}

bool WheeledBody::HasWheels() const {
    return wheels_->Built();
}

void WheeledBody::Awake() {
    if (Rigidbody* body = Body()) body->NeverSleep = true;
}

void WheeledBody::OnDestroy() {
    // Comes before Release, since Unlink still updates the ignored chassis on both bodies' wheels.
    if (WheeledBody* other = linked_.Get()) Unlink(*this, *other);
    wheels_->Release();
}

bool WheeledBody::EnsureWheels() {
    if (wheels_->Built()) return true;
    Rigidbody* body = Body();
    if (!body) return false;
    // Also here: the body may have been added after this component woke.
    body->NeverSleep = true;
    // The tuning is read only at a build; HoldStill, however, reads Grip afresh on each call.
    const detail::SuspensionTuning tuning{SuspensionStiffness, SuspensionDamping, SuspensionTravel, Grip,
                                          RollInfluence};
    if (!wheels_->Build(*body, tuning)) return false;
    IgnoreLinked();
    return true;
}

void WheeledBody::FixedUpdate() {
    if (!EnsureWheels()) return;
    Speed = wheels_->ForwardSpeed();
    WheelsOnGround = wheels_->WheelsInContact();
    Drive(Time::FixedDeltaTime());
}

void WheeledBody::Update() {
    wheels_->MarkVisualsDue();
}

void WheeledBody::IgnoreLinked() {
    const WheeledBody* other = linked_.Get();
    const detail::RaycastWheels* theirs = other ? other->wheels_.get() : nullptr;
    if (theirs && theirs->Chassis())
        wheels_->SetIgnored({theirs->Chassis()});
    else
        wheels_->SetIgnored({});
}

void WheeledBody::Link(WheeledBody& a, WheeledBody& b) {
    a.linked_ = &b;
    b.linked_ = &a;
    a.IgnoreLinked();
    b.IgnoreLinked();
}

void WheeledBody::Unlink(WheeledBody& a, WheeledBody& b) {
    // Each side is cleared only if it still points at the other, so a newer link to a third body
    // survives.
    if (a.linked_ == &b) a.linked_ = nullptr;
    if (b.linked_ == &a) b.linked_ = nullptr;
    a.IgnoreLinked();
    b.IgnoreLinked();
}

void WheeledBody::HoldStill(bool held) {
    Rigidbody* body = Body();
    const PhysicsSystem* physics = PhysicsSystem::Current();
    if (!held || !body || !physics || WheelsOnGround == 0) {
        // Dropping the anchor makes the next hold start from wherever the body is then.
        anchored_ = false;
        return;
    }
    const Vec3 position = Owner().Position();
    if (!anchored_) anchor_ = position;
    anchored_ = true;
    const Vec3 up = Owner().Rotation().Rotate({0, 1, 0});
    auto alongGround = [&](Vec3 v) { return v - up * v.Dot(up); };
    // With a rate of 8 the pull is 64 per metre of drift and 16 per metre a second of sliding:
    // 0.01 m off asks for 0.64 m/s² back.
    const Vec3 gravity = physics->Gravity();
    // Per kilogram: gravity's pull along the ground taken away, and a critically damped pull back
    // to where the body came to rest.
    const Vec3 pull = -alongGround(gravity) - alongGround(position - anchor_) * (kHoldRate * kHoldRate) -
                      alongGround(body->Velocity()) * (2 * kHoldRate);
    // Only as much as the tyres could grip on the wheels that stand.
    const float share = static_cast<float>(WheelsOnGround) / static_cast<float>(wheels_->Count());
    // An acceleration: Grip 1 with two of four wheels down on level ground under 9.81 m/s² allows
    // about 4.9. A stronger pull is shortened to this, keeping its direction.
    const float limit = Grip * share * std::abs(gravity.Dot(up));
    const float size = pull.Length();
    // Nothing to correct, and the division below needs a length above zero.
    if (size <= 0) return;
    body->AddForce(pull * (body->Mass * std::min(1.0f, limit / size)));
}

// Counts the wheels first, then shares out each force: 8000 N over four braked wheels and 6000 N
// over two handbrake wheels gives 5000 N on a wheel that has both.
void WheeledBody::ApplyBrakes(float serviceNewtons, float handbrakeNewtons, float step) {
    detail::RaycastWheels& w = *wheels_;
    int braked = 0;
    int handbraked = 0;
    for (size_t i = 0; i < w.Count(); ++i) {
        const Wheel* wheel = w.WheelAt(i);
        if (!wheel) continue;
        braked += wheel->Braked ? 1 : 0;
        handbraked += wheel->Handbrake ? 1 : 0;
    }
    for (size_t i = 0; i < w.Count(); ++i) {
        const Wheel* wheel = w.WheelAt(i);
        float force = 0;
        if (wheel && wheel->Braked && braked > 0) force += serviceNewtons / static_cast<float>(braked);
        if (wheel && wheel->Handbrake && handbraked > 0)
            force += handbrakeNewtons / static_cast<float>(handbraked);
        // Set even when the force is 0, so that letting go of the brakes reaches the wheel.
        w.SetBrakeForce(i, force, step);
    }
}

}  // namespace engine
