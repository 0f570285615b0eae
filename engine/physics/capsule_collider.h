#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A capsule around Center: Height is the full length including both caps, along the object's
// axis Direction (0 = x, 1 = y, 2 = z).
class CapsuleCollider : public Collider {
public:
    float Radius = 0.5f;
    float Height = 2;
    int Direction = 1;

    [[nodiscard]] detail::ColliderShape MakeShape(Vec3 scale) const override;
    static void Describe(TypeInfo<CapsuleCollider>& t);
};

}  // namespace engine
