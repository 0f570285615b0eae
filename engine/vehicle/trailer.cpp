#include "engine/vehicle/trailer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <numbers>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_vehicle.h"
#include "engine/vehicle/raycast_wheels.h"

namespace engine {

static const bool registered = RegisterComponent<Trailer>("Trailer");

void Trailer::Describe(TypeInfo<Trailer>& t) {
    t.Base<WheeledBody>()
        .Field("Kingpin", &Trailer::Kingpin)
        .Field("HitchRange", &Trailer::HitchRange)
        .Field("HitchSpeed", &Trailer::HitchSpeed)
        .Field("AutoHitch", &Trailer::AutoHitch)
        .Field("YawLimit", &Trailer::YawLimit)
        .Field("PitchLimit", &Trailer::PitchLimit)
        .Field("RollLimit", &Trailer::RollLimit)
        .Field("PullInSpeed", &Trailer::PullInSpeed)
        .Field("BrakeForce", &Trailer::BrakeForce)
        .Field("ParkingBrakeForce", &Trailer::ParkingBrakeForce)
        .Field("Truck", &Trailer::Truck)
        .Field("OnAttach", &Trailer::OnAttach)
        .Field("OnDetach", &Trailer::OnDetach)
        .Field("Hitched", &Trailer::Hitched)
        .Method("Hitch", &Trailer::Hitch)
        .Method("Unhitch", &Trailer::Unhitch);
}

namespace {

using detail::FromBt;
using detail::ToBt;

constexpr float kDegToRad = std::numbers::pi_v<float> / 180;
// The coupling must be this far beyond the reach before an unhitched trailer hitches on its own again.
constexpr float kRearmFactor = 2;
// A trailer turned nearly to its yaw limit is not hitched: the joint would snap it straight.
constexpr float kHitchYawMargin = 10;

// The trailer's heading relative to the truck's, in degrees about the truck's up axis.
float RelativeYaw(const GameObject& truck, const GameObject& trailer) {
    const Vec3 forward = truck.Rotation().Inverse().Rotate(trailer.Forward());
    return std::atan2(forward.x, forward.z) / kDegToRad;
}

}  // namespace

void Trailer::Hitch() {
    hitchRequested_ = true;
}

void Trailer::Unhitch() {
    unhitchRequested_ = true;
}

Vec3 Trailer::KingpinPosition() const {
    return Owner().TransformPoint(Kingpin);
}

void Trailer::OnDestroy() {
    // Torn down with its scene or on its own: the bindings' targets may be going too, so no event.
    if (Hitched) Detach(false);
    WheeledBody::OnDestroy();
}

CarController* Trailer::Candidate() const {
    CarController* truck = Truck.Get();
    if (!truck) truck = PlayerVehicle::Current();
    if (!truck || !truck->IsActiveAndEnabled() || !truck->HasWheels()) return nullptr;
    if (truck->HitchedTrailer() && truck->HitchedTrailer() != this) return nullptr;
    return truck;
}

bool Trailer::WithinReach(const CarController& truck) const {
    if ((truck.CouplingPosition() - KingpinPosition()).Length() > HitchRange) return false;
    const Rigidbody* mine = Body();
    const Rigidbody* theirs = truck.Body();
    if (!mine || !theirs || (theirs->Velocity() - mine->Velocity()).Length() > HitchSpeed) return false;
    return std::abs(RelativeYaw(truck.Owner(), Owner())) < YawLimit - kHitchYawMargin;
}

void Trailer::Drive(float step) {
    if (Hitched) {
        CarController* truck = hitchedTo_.Get();
        PhysicsSystem* physics = PhysicsSystem::Current();
        // The joint is gone when either body left the world (switched off, destroyed).
        if (unhitchRequested_ || !truck || !physics || !physics->Joint(joint_))
            Detach(true);
        else
            UpdateJoint(step);
    }
    unhitchRequested_ = false;

    if (!Hitched) {
        if (CarController* truck = Candidate()) {
            const float distance = (truck->CouplingPosition() - KingpinPosition()).Length();
            if (distance > HitchRange * kRearmFactor) autoArmed_ = true;
            const bool asked = hitchRequested_ || truck->HitchRequested();
            if (((AutoHitch && autoArmed_) || asked) && WithinReach(*truck)) Attach(*truck);
        }
    }
    hitchRequested_ = false;

    Wheels().RetractLandingGear(Hitched);
    const CarController* truck = hitchedTo_.Get();
    ApplyBrakes(Hitched && truck ? truck->BrakeLevel() * BrakeForce : ParkingBrakeForce, 0, step);
    HoldStill(!Hitched || (truck && truck->IsHeld()));
}

bool Trailer::Attach(CarController& truck) {
    PhysicsSystem* physics = PhysicsSystem::Current();
    Rigidbody* truckBody = truck.Body();
    Rigidbody* trailerBody = Body();
    btRigidBody* a = truckBody ? truckBody->Native() : nullptr;
    btRigidBody* b = trailerBody ? trailerBody->Native() : nullptr;
    if (!physics || !a || !b) return false;

    // Both frames start with their own body's axes, so the joint's angles are the trailer's turn
    // away from straight behind the truck. The truck's frame first sits on the kingpin where it is
    // now; UpdateJoint then draws it in to the coupling.
    const btTransform& ta = a->getWorldTransform();
    const btTransform& tb = b->getWorldTransform();
    const btVector3 coupling = ToBt(truck.CouplingPosition());
    const btVector3 kingpin = ToBt(KingpinPosition());
    gap_ = FromBt(ta.getBasis().transpose() * (kingpin - coupling));
    const btTransform frameA(btQuaternion::getIdentity(), ta.invXform(coupling) + ToBt(gap_));
    const btTransform frameB(btQuaternion::getIdentity(), tb.invXform(kingpin));
    // Euler order with pitch (x) in the middle: yaw and roll may then turn beyond a right angle's
    // reach without the decomposition folding over.
    auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(*a, *b, frameA, frameB, RO_YXZ);
    joint->setLinearLowerLimit(btVector3(0, 0, 0));
    joint->setLinearUpperLimit(btVector3(0, 0, 0));
    const btVector3 limits(PitchLimit * kDegToRad, YawLimit * kDegToRad, RollLimit * kDegToRad);
    joint->setAngularLowerLimit(-limits);
    joint->setAngularUpperLimit(limits);
    joint_ = physics->AddJoint(std::move(joint));

    hitchedTo_ = &truck;
    truck.trailer_ = this;
    Link(truck, *this);
    Hitched = true;
    Raise(OnAttach);
    return true;
}

void Trailer::UpdateJoint(float step) {
    if (gap_ == Vec3{}) return;
    const float length = gap_.Length();
    const float close = PullInSpeed * step;
    gap_ = length <= close ? Vec3{} : gap_ * ((length - close) / length);
    auto* joint = static_cast<btGeneric6DofSpring2Constraint*>(PhysicsSystem::Current()->Joint(joint_));
    CarController* truck = hitchedTo_.Get();
    const btRigidBody* a = truck && truck->Body() ? truck->Body()->Native() : nullptr;
    if (!joint || !a) return;
    const btTransform frameA(btQuaternion::getIdentity(),
                             a->getWorldTransform().invXform(ToBt(truck->CouplingPosition())) + ToBt(gap_));
    joint->setFrames(frameA, joint->getFrameOffsetB());
}

void Trailer::Detach(bool raise) {
    if (PhysicsSystem* physics = PhysicsSystem::Current()) physics->RemoveJoint(joint_);
    joint_ = 0;
    if (CarController* truck = hitchedTo_.Get()) {
        if (truck->trailer_ == this) truck->trailer_ = nullptr;
        Unlink(*truck, *this);
    }
    hitchedTo_ = nullptr;
    Hitched = false;
    autoArmed_ = false;
    gap_ = {};
    if (raise) Raise(OnDetach);
}

void Trailer::Raise(const std::vector<CallBinding>& bindings) {
    // A binding may destroy this trailer or load a scene: the list is copied for that reason.
    const std::vector<CallBinding> calls = bindings;
    for (const CallBinding& call : calls) {
        try {
            call.Invoke();
        } catch (const std::exception& e) {
            Log::Error("Trailer " + Owner().Name + ": " + call.Type + "." + call.Method +
                       " failed: " + e.what());
        }
    }
}

}  // namespace engine
