#pragma once

// The physics system's inside: Bullet's world and the registries. Private to engine/physics.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_entries.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine::detail {

// The physics system's way into the components' private state.
struct PhysicsAccess {
    static ColliderEntry*& Entry(Collider& c) noexcept { return c.entry_; }
    static BodyEntry*& Entry(Rigidbody& b) noexcept { return b.entry_; }
    static std::optional<Vec3>& PendingPosition(Rigidbody& b) noexcept { return b.pendingPosition_; }
    static std::optional<Quat>& PendingRotation(Rigidbody& b) noexcept { return b.pendingRotation_; }
};

// One pair of colliders touching after a step, keyed by their serials (lower first).
struct Contact {
    std::uint64_t Key = 0;
    ColliderEntry* Low = nullptr;
    ColliderEntry* High = nullptr;
    float Distance = 0;  // deepest point; negative is touching
    [[nodiscard]] bool IsTrigger() const noexcept { return Low->Trigger || High->Trigger; }
};

struct Report {
    ContactKind Kind = ContactKind::TriggerEnter;
    Ref<Collider> A;
    Ref<Collider> B;
};

struct Injection {
    Report What;
    int Steps = 1;
};

struct Joint {
    int Id = 0;
    std::unique_ptr<btTypedConstraint> Constraint;
};

// Keeps colliders whose layers do not meet (Collider::Layer) out of each other's broadphase pairs;
// a body stands for all its solids together.
struct LayerFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// Walks the step's manifolds into touching pairs and turns the difference with the previous
// step's pairs into reports; delivers reports to both sides' objects.
class ContactTracker {
public:
    void Collect(btCollisionDispatcher& dispatcher);
    // Appends this step's reports to `out` and keeps the pairs that still touch.
    void Diff(std::vector<Report>& out);
    // A collider left Bullet: its pairs end here, silently.
    void Drop(const ColliderEntry* entry);
    void Clear();
    [[nodiscard]] size_t PairCount() const noexcept { return previous_.size(); }

    static void Deliver(const Report& report);

private:
    void Add(ColliderEntry* a, ColliderEntry* b, float distance);

    std::vector<Contact> current_;
    std::vector<Contact> previous_;
    std::vector<Contact> next_;
};

}  // namespace engine::detail

namespace engine {

struct PhysicsSystem::Impl {
    // Bullet lays out its pools of contact manifolds and pair algorithms whole when the world is
    // made (4096 of each by default, 3.5 MB resident); a few vehicles among fixed colliders keep a
    // handful of pairs in contact at once, and a pool that runs out goes on from the heap.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 128;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }

    detail::LayerFilter layerFilter;  // the broadphase's pair cache points to it: it outlives both
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<std::unique_ptr<detail::ColliderEntry>> colliders;  // by serial
    std::vector<std::unique_ptr<detail::BodyEntry>> bodies;
    std::vector<detail::Joint> joints;
    std::uint32_t nextSerial = 1;
    int nextJoint = 1;
    bool resolveAll = false;
    std::uint64_t steps = 0;

    detail::ContactTracker contacts;
    std::vector<detail::Report> reports;
    std::vector<detail::Injection> injections;
};

}  // namespace engine
