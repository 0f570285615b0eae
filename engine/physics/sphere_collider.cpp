/*
 * Registers the sphere collider and builds its Bullet shape from the radius and the object's
 * scale.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/collider_shape.h"

namespace engine {

static const bool registered = RegisterComponent<SphereCollider>("SphereCollider");

void SphereCollider::Describe(TypeInfo<SphereCollider>& t) {
    t.Base<Collider>().Field("Radius", &SphereCollider::Radius);
}

detail::ColliderShape SphereCollider::MakeShape(Vec3 scale) const {
    // Absolute values let a mirrored axis count by its size: Radius 0.5 at scale (1, -3, 2) gives
    // 1.5.
    float r = Radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    if (r <= 0) return {};
    return {std::make_unique<btSphereShape>(r), nullptr, {}};
}

}  // namespace engine
