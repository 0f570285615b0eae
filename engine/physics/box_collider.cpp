/*
 * Turns Size and the object's scale into a Bullet box, and registers the component with its Size
 * field.
 */
#include "engine/physics/box_collider.h"

#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider_shape.h"

namespace engine {

static const bool registered = RegisterComponent<BoxCollider>("BoxCollider");

void BoxCollider::Describe(TypeInfo<BoxCollider>& t) {
    t.Base<Collider>().Field("Size", &BoxCollider::Size);
}

detail::ColliderShape BoxCollider::MakeShape(Vec3 scale) const {
    Vec3 half = Size.Scaled(scale) * 0.5f;
    // Bullet takes half extents, and a mirroring scale must not make them negative: Size 2, 1, 4
    // at scale 1, -1, 1 gives 1, 0.5, 2.
    half = {std::abs(half.x), std::abs(half.y), std::abs(half.z)};
    if (half.x <= 0 || half.y <= 0 || half.z <= 0) return {};
    return {std::make_unique<btBoxShape>(detail::ToBt(half)), nullptr, {}};
}

}  // namespace engine
