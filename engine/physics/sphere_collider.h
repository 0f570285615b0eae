#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A sphere of Radius around Center; the largest axis of the object's scale scales it.
class SphereCollider : public Collider {
public:
    float Radius = 0.5f;

    [[nodiscard]] detail::ColliderShape MakeShape(Vec3 scale) const override;
    static void Describe(TypeInfo<SphereCollider>& t);
};

}  // namespace engine
