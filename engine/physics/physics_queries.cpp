/*
 * Answers sphere sweeps, overlaps and rays by running Bullet's own world tests with result
 * callbacks that filter the candidates. Each query first gathers the Bullet objects to pass
 * through into an Ignored, then gives it to a callback whose needsCollision asks Skips about each
 * proxy. Gathering goes through NativeBody, which may synchronise the physics world, so it is
 * finished before the test starts.
 */
#include "engine/physics/physics_queries.h"

#include <algorithm>
#include <vector>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/collision_groups.h"
#include "engine/physics/physics_impl.h"

namespace engine {
namespace {

using detail::ToBt;

// The Bullet objects of the ignored bodies; a body without one (off, or no physics) hides nothing.
class Ignored {
public:
    Ignored(PhysicsSystem& physics, std::span<Rigidbody* const> bodies) {
        for (Rigidbody* body : bodies) {
            const btRigidBody* native = body ? physics.NativeBody(*body) : nullptr;
            // Null entries and bodies without a native object take no slot; the first eight that
            // have one are recorded, and later ones are not.
            if (native && count_ < kMost) objects_[count_++] = native;
        }
    }
    [[nodiscard]] bool Holds(const btCollisionObject* object) const {
        return std::find(objects_, objects_ + count_, object) != objects_ + count_;
    }
    // A query skips what is not solid, what the ray group leaves out and what it was told to pass.
    [[nodiscard]] bool Skips(const btBroadphaseProxy* proxy) const {
        // Tested both ways, as for broadphase pairs. A static trigger has group 4, and 4 &
        // kMaskRay (3) is 0, so it is skipped here.
        if (!(proxy->m_collisionFilterGroup & detail::kMaskRay) ||
            !(detail::kGroupRay & proxy->m_collisionFilterMask))
            return true;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return !object->hasContactResponse() || Holds(object);
    }

private:
    // A rig is a handful of bodies: no allocation for a query made every frame.
    static constexpr int kMost = 8;
    const btCollisionObject* objects_[kMost] = {};
    int count_ = 0;
};

// Overriding needsCollision replaces the base class's group and mask check, so Skips has to do
// that part too. The Ignored is held by reference and must outlive the sweep.
class SolidSweep final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SolidSweep(const btVector3& from, const btVector3& to, const Ignored& ignored)
        : ClosestConvexResultCallback(from, to), ignored_(ignored) {}
    [[nodiscard]] bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !ignored_.Skips(proxy);
    }

private:
    const Ignored& ignored_;
};

class SolidOverlap final : public btCollisionWorld::ContactResultCallback {
public:
    explicit SolidOverlap(const Ignored& ignored) : ignored_(ignored) {}
    [[nodiscard]] bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !ignored_.Skips(proxy);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet also reports points that are slightly apart; only a negative distance is
        // penetration, so a sphere just touching at 0 does not count.
        if (point.getDistance() < 0) overlaps = true;
        return 0;
    }
    bool overlaps = false;

private:
    const Ignored& ignored_;
};

class SolidRay final : public btCollisionWorld::ClosestRayResultCallback {
public:
    SolidRay(const btVector3& from, const btVector3& to, const Ignored& ignored)
        : ClosestRayResultCallback(from, to), ignored_(ignored) {}
    [[nodiscard]] bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !ignored_.Skips(proxy);
    }

private:
    const Ignored& ignored_;
};

btTransform At(Vec3 position) {
    return ToBt(position, Quat{});
}

}  // namespace

std::optional<float> PhysicsQueries::SphereCast(PhysicsSystem& physics, Vec3 from, Vec3 to, float radius,
                                                std::span<Rigidbody* const> ignored) {
    const Ignored skip(physics, ignored);
    SolidSweep sweep(ToBt(from), ToBt(to), skip);
    const btSphereShape sphere(radius);
    physics.NativeWorld().convexSweepTest(&sphere, At(from), At(to), sweep);
    // hasHit means a fraction below 1: a first touch exactly at `to` counts as a free path.
    if (!sweep.hasHit()) return std::nullopt;
    return static_cast<float>(sweep.m_closestHitFraction);
}

bool PhysicsQueries::SphereOverlaps(PhysicsSystem& physics, Vec3 centre, float radius,
                                    std::span<Rigidbody* const> ignored) {
    const Ignored skip(physics, ignored);
    btSphereShape sphere(radius);
    // The probe is never added to the world; contactTest borrows it and the stack shape for this
    // call.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(At(centre));
    SolidOverlap overlap(skip);
    physics.NativeWorld().contactTest(&probe, overlap);
    return overlap.overlaps;
}

Rigidbody* PhysicsQueries::FirstBodyOnRay(PhysicsSystem& physics, Vec3 from, Vec3 to, bool* hitSomething) {
    const Ignored skip(physics, {});
    SolidRay ray(ToBt(from), ToBt(to), skip);
    physics.NativeWorld().rayTest(ToBt(from), ToBt(to), ray);
    if (hitSomething) *hitSomething = ray.hasHit();
    // A standalone collider carries kUserCollider and gives null, with hitSomething already set.
    // That includes a triangle mesh below a Rigidbody, which stays outside the body's compound.
    if (!ray.hasHit() || ray.m_collisionObject->getUserIndex() != detail::kUserBody) return nullptr;
    return static_cast<const detail::BodyEntry*>(ray.m_collisionObject->getUserPointer())->Owner;
}

}  // namespace engine
