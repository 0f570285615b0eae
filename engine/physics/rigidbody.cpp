/*
 * Passes velocity and force calls to the Bullet body behind entry_, and holds MovePosition and
 * MoveRotation targets in the component for a later physics step. Awake registers with the current
 * PhysicsSystem and OnDestroy takes the component out again; with none running, both do nothing.
 * While entry_ or its Body is null, getters return zero and setters drop their value, so a
 * velocity set too early is not remembered.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_impl.h"

namespace engine {

static const bool registered = RegisterComponent<Rigidbody>("Rigidbody");

void Rigidbody::Describe(TypeInfo<Rigidbody>& t) {
    t.Field("Mass", &Rigidbody::Mass)
        .Field("IsKinematic", &Rigidbody::IsKinematic)
        .Field("UseGravity", &Rigidbody::UseGravity)
        .Field("Drag", &Rigidbody::Drag)
        .Field("AngularDrag", &Rigidbody::AngularDrag)
        .Field("CenterOfMass", &Rigidbody::CenterOfMass)
        .Field("NeverSleep", &Rigidbody::NeverSleep);
}

void Rigidbody::Awake() {
    if (PhysicsSystem* physics = PhysicsSystem::Current()) physics->Add(*this);
}

void Rigidbody::OnDestroy() {
    if (PhysicsSystem* physics = PhysicsSystem::Current()) physics->Remove(*this);
}

// Goes through the system instead of reading entry_, so the body can be built here; the velocity
// and force methods never build one.
btRigidBody* Rigidbody::Native() {
    PhysicsSystem* physics = PhysicsSystem::Current();
    return physics ? physics->NativeBody(*this) : nullptr;
}

Vec3 Rigidbody::Velocity() const {
    if (!entry_ || !entry_->Body) return {};
    return detail::FromBt(entry_->Body->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    if (!entry_ || !entry_->Body) return;
    entry_->Body->setLinearVelocity(detail::ToBt(velocity));
    // Bullet does not integrate a sleeping body, so without waking it the new velocity would have
    // no effect.
    entry_->Body->activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
    if (!entry_ || !entry_->Body) return {};
    return detail::FromBt(entry_->Body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    if (!entry_ || !entry_->Body) return;
    entry_->Body->setAngularVelocity(detail::ToBt(velocity));
    entry_->Body->activate(true);
}

void Rigidbody::AddForce(Vec3 force) {
    if (!entry_ || !entry_->Body) return;
    entry_->Body->applyCentralForce(detail::ToBt(force));
    entry_->Body->activate(true);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint) {
    if (!entry_ || !entry_->Body) return;
    btRigidBody& body = *entry_->Body;
    // Bullet wants the lever arm from the centre of mass, in world axes: point (0, 0, 3) with the
    // centre at (0, 0, 1) gives (0, 0, 2).
    body.applyForce(detail::ToBt(force), detail::ToBt(worldPoint) - body.getCenterOfMassPosition());
    body.activate(true);
}

// Needs no body yet; a second call before the target is used replaces the first.
void Rigidbody::MoveRotation(Quat rotation) {
    pendingRotation_ = rotation;
}

void Rigidbody::MovePosition(Vec3 position) {
    pendingPosition_ = position;
}

}  // namespace engine
