#include "engine/vehicle/vehicle_raycaster.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/collision_groups.h"

namespace engine::detail {
namespace {

constexpr btScalar kRetractedRay = 0.011f;

struct SolidRay final : btCollisionWorld::ClosestRayResultCallback {
    SolidRay(const btVector3& from, const btVector3& to, const std::vector<const btCollisionObject*>& ignored)
        : ClosestRayResultCallback(from, to), ignored_(ignored) {
        m_collisionFilterGroup = kGroupRay;
        m_collisionFilterMask = kMaskRay;
        // Bullet's default ray test against a convex shape is approximate, by millimetres on a ground
        // box hundreds of metres wide and a few centimetres above its face: a parked truck bobbed on
        // its springs for ever and stood on air. GJK finds the face itself, no slower.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!object->hasContactResponse()) return false;
        return std::find(ignored_.begin(), ignored_.end(), object) == ignored_.end();
    }

    const std::vector<const btCollisionObject*>& ignored_;
};

}  // namespace

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to,
                                btVehicleRaycasterResult& result) {
    // A retracted landing leg's ray (a centimetre long) reaches nothing: not worth a world query.
    if ((to - from).length2() <= kRetractedRay * kRetractedRay) return nullptr;
    SolidRay ray(from, to, ignored_);
    world_.rayTest(from, to, ray);
    if (!ray.hasHit()) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
}

}  // namespace engine::detail
