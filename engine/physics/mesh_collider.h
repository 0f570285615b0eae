#pragma once

#include <vector>

#include "engine/physics/collider.h"

namespace engine {

// A mesh given by its vertices (object frame) and triangles (three vertex indices each). Convex
// meshes use the hull of the vertices and may move; a triangle mesh (Convex false) is for static
// scenery only: on a Rigidbody it is left out of the body.
class MeshCollider : public Collider {
public:
    std::vector<Vec3> Vertices;
    std::vector<int> Triangles;
    bool Convex = false;

    [[nodiscard]] detail::ColliderShape MakeShape(Vec3 scale) const override;
    static void Describe(TypeInfo<MeshCollider>& t);
};

}  // namespace engine
