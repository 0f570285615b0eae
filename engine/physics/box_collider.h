#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A box of Size (full edge lengths, in the object's own units) around Center.
class BoxCollider : public Collider {
public:
    Vec3 Size{1, 1, 1};

    [[nodiscard]] detail::ColliderShape MakeShape(Vec3 scale) const override;
    static void Describe(TypeInfo<BoxCollider>& t);
};

}  // namespace engine
