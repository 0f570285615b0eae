/*
 * Builds the Bullet shape for a mesh collider, either a convex hull or a triangle mesh with a
 * bounding volume tree. The hull copies its points, while the triangle mesh reads arrays that
 * travel with it in Storage. Unusable input gives an empty shape.
 */
#include "engine/physics/mesh_collider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider_shape.h"

namespace engine {
namespace {

// The arrays Bullet's triangle mesh points into, kept with the shape.
struct MeshStorage {
    std::vector<btScalar> Points;
    std::vector<int> Indices;
    // Holds raw addresses into the two vectors above, so they must not grow once it is filled.
    btTriangleIndexVertexArray Mesh;
};

}  // namespace

static const bool registered = RegisterComponent<MeshCollider>("MeshCollider");

void MeshCollider::Describe(TypeInfo<MeshCollider>& t) {
    t.Base<Collider>()
        .Field("Vertices", &MeshCollider::Vertices)
        .Field("Triangles", &MeshCollider::Triangles)
        .Field("Convex", &MeshCollider::Convex);
}

detail::ColliderShape MeshCollider::MakeShape(Vec3 scale) const {
    if (Vertices.empty()) return {};
    if (Convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vec3& v : Vertices)
            hull->addPoint(detail::ToBt(v.Scaled(scale)), false);
        // The points were added without updating the bounds, so this does it once for all of them.
        hull->recalcLocalAabb();
        return {std::move(hull), nullptr, {}};
    }
    const int vertexCount = static_cast<int>(Vertices.size());
    if (Triangles.size() < 3) return {};
    // One bad index refuses the whole mesh, since Bullet would read outside Points.
    for (int index : Triangles)
        if (index < 0 || index >= vertexCount) return {};
    auto storage = std::make_shared<MeshStorage>();
    for (const Vec3& v : Vertices) {
        Vec3 s = v.Scaled(scale);
        storage->Points.insert(storage->Points.end(), {s.x, s.y, s.z});
    }
    // Drops an incomplete last triangle: 8 indices become 6, which is two triangles.
    storage->Indices.assign(Triangles.begin(), Triangles.end() - static_cast<long>(Triangles.size() % 3));
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(storage->Indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(storage->Indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = vertexCount;
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(storage->Points.data());
    part.m_vertexStride = 3 * sizeof(btScalar);
    storage->Mesh.addIndexedMesh(part, PHY_INTEGER);
    auto shape = std::make_unique<btBvhTriangleMeshShape>(&storage->Mesh, true);
    // Moving the pointer leaves the MeshStorage itself in place, so the address given to the shape
    // stays valid.
    return {std::move(shape), std::move(storage), {}};
}

}  // namespace engine
