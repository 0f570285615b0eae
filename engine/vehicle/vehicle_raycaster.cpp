#include "engine/vehicle/vehicle_raycaster.h"

#include <algorithm>
#include <utility>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "engine/physics/collision_groups.h"

namespace engine::detail {
namespace {

constexpr btScalar kRetractedRay = 0.011f;

// The closest solid under one wheel ray. The broadphase hands over every object whose bounds the
// ray crosses; boxes (nearly all level geometry) are met with an exact slab test, anything else
// goes to Bullet's own test for its shape.
class SolidRay final : public btBroadphaseRayCallback {
public:
    SolidRay(const btVector3& from, const btVector3& to, const std::vector<const btCollisionObject*>& ignored)
        : from_(from), to_(to), ignored_(ignored) {
        btVector3 direction = to - from;
        direction.normalize();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (fraction_ == 0) return false;
        if (!(proxy->m_collisionFilterGroup & kMaskRay) || !(kGroupRay & proxy->m_collisionFilterMask))
            return true;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!object->hasContactResponse()) return true;
        if (std::find(ignored_.begin(), ignored_.end(), object) != ignored_.end()) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
            HitBox(*object, static_cast<const btBoxShape&>(*shape));
        else
            HitOther(*object);
        return true;
    }

    [[nodiscard]] const btCollisionObject* Hit() const noexcept { return hit_; }
    [[nodiscard]] btScalar Fraction() const noexcept { return fraction_; }
    [[nodiscard]] const btVector3& Normal() const noexcept { return normal_; }

private:
    // In the box's own frame the faces are slabs: the ray enters the box where it has entered all
    // three. A ray that starts inside a box does not hit it, as with Bullet's test.
    void HitBox(const btCollisionObject& object, const btBoxShape& box) {
        const btTransform& pose = object.getWorldTransform();
        const btVector3 from = pose.invXform(from_);
        const btVector3 along = pose.invXform(to_) - from;
        const btVector3 half = box.getHalfExtentsWithMargin();
        btScalar enter = -BT_LARGE_FLOAT;
        btScalar leave = BT_LARGE_FLOAT;
        int face = -1;
        for (int i = 0; i < 3; ++i) {
            if (along[i] == 0) {
                if (from[i] < -half[i] || from[i] > half[i]) return;
                continue;
            }
            btScalar near = (-half[i] - from[i]) / along[i];
            btScalar far = (half[i] - from[i]) / along[i];
            if (near > far) std::swap(near, far);
            if (near > enter) {
                enter = near;
                face = i;
            }
            leave = std::min(leave, far);
        }
        if (face < 0 || enter > leave || enter <= 0 || enter >= fraction_) return;
        btVector3 local(0, 0, 0);
        local[face] = along[face] > 0 ? -1 : 1;
        Record(object, enter, pose.getBasis() * local);
    }

    void HitOther(const btCollisionObject& object) {
        btCollisionWorld::ClosestRayResultCallback closest(from_, to_);
        closest.m_closestHitFraction = fraction_;
        btTransform from = btTransform::getIdentity();
        btTransform to = btTransform::getIdentity();
        from.setOrigin(from_);
        to.setOrigin(to_);
        btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(&object),
                                        object.getCollisionShape(), object.getWorldTransform(), closest);
        if (closest.hasHit()) Record(object, closest.m_closestHitFraction, closest.m_hitNormalWorld);
    }

    void Record(const btCollisionObject& object, btScalar fraction, const btVector3& normal) {
        hit_ = &object;
        fraction_ = fraction;
        normal_ = normal;
    }

    btVector3 from_;
    btVector3 to_;
    const std::vector<const btCollisionObject*>& ignored_;
    const btCollisionObject* hit_ = nullptr;
    btScalar fraction_ = 1;
    btVector3 normal_{0, 1, 0};
};

}  // namespace

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to,
                                btVehicleRaycasterResult& result) {
    // A retracted landing leg's ray (a centimetre long) reaches nothing: not worth a world query.
    if ((to - from).length2() <= kRetractedRay * kRetractedRay) return nullptr;
    SolidRay ray(from, to, ignored_);
    world_.getBroadphase()->rayTest(from, to, ray);
    if (!ray.Hit()) return nullptr;
    result.m_hitPointInWorld.setInterpolate3(from, to, ray.Fraction());
    result.m_hitNormalInWorld = ray.Normal().normalized();
    result.m_distFraction = ray.Fraction();
    return const_cast<btCollisionObject*>(ray.Hit());
}

}  // namespace engine::detail
