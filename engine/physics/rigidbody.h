#pragma once

#include <optional>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

class btRigidBody;

namespace engine {

namespace detail {
struct PhysicsAccess;
struct BodyEntry;
}  // namespace detail

// A body that moves its object: dynamic (Mass > 0), kinematic (IsKinematic: follows its object,
// pushes dynamic bodies) or static (Mass 0). Its shape is the compound of the solid colliders on
// its object and on children that carry no body of their own. The physics step writes a dynamic
// body's pose back to its object; moving the object from code teleports the body at the next step.
class Rigidbody : public Component {
public:
    float Mass = 1;  // kilograms
    bool IsKinematic = false;
    bool UseGravity = true;
    float Drag = 0;             // linear damping, 0 to 1 per second
    float AngularDrag = 0.05f;  // angular damping, 0 to 1 per second
    Vec3 CenterOfMass;          // in the object's own frame
    bool NeverSleep = false;    // vehicles: a body that sleeps ignores its wheels

    [[nodiscard]] bool IsDynamic() const noexcept { return !IsKinematic && Mass > 0; }

    // World-space velocities of the body's centre of mass; zero without physics.
    [[nodiscard]] Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    [[nodiscard]] Vec3 AngularVelocity() const;  // radians per second
    void SetAngularVelocity(Vec3 velocity);
    // A force in newtons applied through the next physics step (world frame).
    void AddForce(Vec3 force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint);

    // Turns (moves) the body to this world orientation (position) at the next physics step: a
    // kinematic target, or for a dynamic body a placement that keeps its velocity.
    void MoveRotation(Quat rotation);
    void MovePosition(Vec3 position);
    [[nodiscard]] const std::optional<Quat>& PendingRotation() const noexcept { return pendingRotation_; }
    [[nodiscard]] const std::optional<Vec3>& PendingPosition() const noexcept { return pendingPosition_; }

    // Bullet's body, built on first use; null when no physics system runs or the object is off.
    [[nodiscard]] btRigidBody* Native();

    void Awake() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<Rigidbody>& t);

private:
    friend class PhysicsSystem;
    friend struct detail::PhysicsAccess;
    detail::BodyEntry* entry_ = nullptr;
    std::optional<Quat> pendingRotation_;
    std::optional<Vec3> pendingPosition_;
};

}  // namespace engine
