/*
 * Turns Radius, Height and Direction into one of Bullet's three capsule classes, one for each
 * axis, after applying the object's scale.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "engine/physics/collider_shape.h"

namespace engine {

static const bool registered = RegisterComponent<CapsuleCollider>("CapsuleCollider");

void CapsuleCollider::Describe(TypeInfo<CapsuleCollider>& t) {
    t.Base<Collider>()
        .Field("Radius", &CapsuleCollider::Radius)
        .Field("Height", &CapsuleCollider::Height)
        .Field("Direction", &CapsuleCollider::Direction);
}

detail::ColliderShape CapsuleCollider::MakeShape(Vec3 scale) const {
    const float axes[3] = {std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
    // The clamp keeps the index inside axes and makes sure that exactly one of the three shape
    // branches below runs.
    const int along = std::clamp(Direction, 0, 2);
    float across = 0;
    // The caps stay round under uneven scale, so the larger of the two crosswise scales sets the
    // radius. Radius 0.5 and Height 2 along y at scale 1, 3, 2 give radius 1, height 6 and a
    // cylinder of 4.
    for (int i = 0; i < 3; ++i)
        if (i != along) across = std::max(across, axes[i]);
    const float radius = Radius * across;
    const float height = Height * axes[along];
    if (radius <= 0) return {};
    // Bullet's height is the cylinder between the caps; a capsule shorter than its caps is a sphere.
    const float cylinder = std::max(0.0f, height - 2 * radius);
    std::unique_ptr<btCollisionShape> shape;
    if (along == 0) shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
    if (along == 1) shape = std::make_unique<btCapsuleShape>(radius, cylinder);
    if (along == 2) shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    return {std::move(shape), nullptr, {}};
}

}  // namespace engine
