#include "engine/vehicle/wheeled_body.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/time/clock.h"
#include "engine/vehicle/raycast_wheels.h"
#include "engine/vehicle/wheel.h"

namespace engine {

static const bool registered = RegisterComponent<WheeledBody>("WheeledBody");

void WheeledBody::Describe(TypeInfo<WheeledBody>& t) {
    t.Field("SuspensionStiffness", &WheeledBody::SuspensionStiffness)
        .Field("SuspensionDamping", &WheeledBody::SuspensionDamping)
        .Field("SuspensionTravel", &WheeledBody::SuspensionTravel)
        .Field("Grip", &WheeledBody::Grip)
        .Field("RollInfluence", &WheeledBody::RollInfluence)
        .Field("Speed", &WheeledBody::Speed)
        .Field("WheelsOnGround", &WheeledBody::WheelsOnGround);
}

WheeledBody::WheeledBody() : wheels_(std::make_unique<detail::RaycastWheels>()) {}

WheeledBody::~WheeledBody() = default;

Rigidbody* WheeledBody::Body() const {
    return Owner().GetComponent<Rigidbody>();
}

bool WheeledBody::HasWheels() const {
    return wheels_->Built();
}

void WheeledBody::Awake() {
    if (Rigidbody* body = Body()) body->NeverSleep = true;
}

void WheeledBody::OnDestroy() {
    if (WheeledBody* other = linked_.Get()) Unlink(*this, *other);
    wheels_->Release();
}

bool WheeledBody::EnsureWheels() {
    if (wheels_->Built()) return true;
    Rigidbody* body = Body();
    if (!body) return false;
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
    wheels_->PoseVisuals();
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
    if (a.linked_ == &b) a.linked_ = nullptr;
    if (b.linked_ == &a) b.linked_ = nullptr;
    a.IgnoreLinked();
    b.IgnoreLinked();
}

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
        w.SetBrakeForce(i, force, step);
    }
}

}  // namespace engine
