#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/current_instance.h"
#include "engine/base/math.h"
#include "engine/core/frame_system.h"

class btDiscreteDynamicsWorld;
class btTypedConstraint;
class btCollisionObject;
class btRigidBody;

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class World;

// What a contact report says happened to a pair of colliders.
enum class ContactKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

// The Bullet world of one engine World. Installed by constructing it on that World (it adds itself
// as a frame system and takes itself out when destroyed); colliders and bodies register with the
// current one when they wake. Each fixed step of the frame it brings Bullet in line with the scene,
// runs exactly one Bullet step of the fixed step's length, writes dynamic bodies back to their
// objects and then delivers that step's contact reports, ordered by the pair's registration order.
//
// Reports: a trigger pair reports entry in the step its overlap begins, stay in every later step
// while it lasts and exit in the step it ends; a solid pair reports a collision in the step its
// contact begins. Each side's report reaches the started components of the collider's own object
// and, when the collider moves with a body on another object, of the body's object too. A pair
// counts as touching only at negative distance. A collider switched off, or on an object that left
// the active scene, takes part in no report from then on, not even in the rest of the current list.
class PhysicsSystem final : public FrameSystem {
public:
    explicit PhysicsSystem(World& world);
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;
    ~PhysicsSystem() override;

    // The most recently installed system that still runs, or null.
    [[nodiscard]] static PhysicsSystem* Current() noexcept;

    void OnFixedStep(double step) override;
    // A collider switched off ends its contacts now: no exit report for them, and switched on again
    // before the next step it reports a fresh entry.
    void OnSwitchedOff(Component& component) override;
    void OnShutdown() override;

    void SetGravity(Vec3 gravity);
    [[nodiscard]] Vec3 Gravity() const;
    // Solver passes per step; more make joints (the trailer hitch) stiffer at a cost.
    void SetSolverIterations(int iterations);
    [[nodiscard]] std::uint64_t StepCount() const noexcept;

    // Registration, called by the components themselves.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

    // Brings Bullet in line with the scene now: new and removed colliders, switched-off objects,
    // re-parented colliders, objects moved by code. Runs at the start of every step.
    void Sync();

    // Reports as the step's own, delivered after the next physics step through the same path.
    void InjectTriggerEnter(Collider& other, Collider& trigger);
    // One stay report in each of the next `steps` physics steps.
    void InjectTriggerStay(Collider& other, Collider& trigger, int steps = 1);
    void InjectTriggerExit(Collider& other, Collider& trigger);
    void InjectCollision(Collider& a, Collider& b);
    // The same for objects: the first collider of each (for a trigger side, its first trigger).
    // False when either object has no collider.
    bool Inject(ContactKind kind, GameObject& a, GameObject& b, int steps = 1);
    [[nodiscard]] bool HasPendingInjections() const noexcept;
    [[nodiscard]] static Collider* FindCollider(const GameObject& object, bool preferTrigger);

    // Moves the body that carries `object` (its own, or its nearest ancestor's) to the target's
    // world position and orientation at once, at rest. Without a body it moves the object itself.
    void Place(GameObject& object, const GameObject& target);

    // For the vehicle controller: Bullet's world, a component's body, joints that the system drops
    // when either body leaves the world.
    [[nodiscard]] btDiscreteDynamicsWorld& NativeWorld();
    [[nodiscard]] btRigidBody* NativeBody(Rigidbody& body);
    [[nodiscard]] Collider* ColliderOf(const btCollisionObject& object, int childIndex) const;
    int AddJoint(std::unique_ptr<btTypedConstraint> joint);
    void RemoveJoint(int id);
    [[nodiscard]] bool HasJoint(int id) const;
    // The joint's constraint while the system holds it, or null once dropped.
    [[nodiscard]] btTypedConstraint* Joint(int id) const;

    // The inside, defined in physics_impl.h.
    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    World& world_;
    CurrentInstance<PhysicsSystem> current_{*this};
};

}  // namespace engine
