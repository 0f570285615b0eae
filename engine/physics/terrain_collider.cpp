/*
 * Turns a grid of height samples into a Bullet heightfield, returned with the buffer it reads and
 * the offset that puts it back in place. Vertical scale is multiplied into a copy of the samples,
 * while cell size and horizontal scale go into Bullet's local scaling. A grid with inconsistent
 * dimensions yields an empty shape.
 */
#include "engine/physics/terrain_collider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "engine/physics/collider_shape.h"

namespace engine {

static const bool registered = RegisterComponent<TerrainCollider>("TerrainCollider");

void TerrainCollider::Describe(TypeInfo<TerrainCollider>& t) {
    t.Base<Collider>()
        .Field("Columns", &TerrainCollider::Columns)
        .Field("Rows", &TerrainCollider::Rows)
        .Field("CellSize", &TerrainCollider::CellSize)
        .Field("Heights", &TerrainCollider::Heights);
}

detail::ColliderShape TerrainCollider::MakeShape(Vec3 scale) const {
    if (Columns < 2 || Rows < 2 || CellSize <= 0) return {};
    // Bullet reads Columns x Rows floats whatever the vector holds, so a mismatch must stop here.
    // Casting before multiplying avoids int overflow.
    if (Heights.size() != static_cast<size_t>(Columns) * static_cast<size_t>(Rows)) return {};
    // Bullet reads the samples in place for the shape's whole life.
    auto samples = std::make_shared<std::vector<float>>(Heights);
    for (float& h : *samples)
        h *= scale.y;
    auto [low, high] = std::minmax_element(samples->begin(), samples->end());
    const float minHeight = *low;
    // Flat ground has equal extremes; the margin gives its bounding box some thickness, so heights
    // of 0 span 0 to 0.001.
    const float maxHeight = std::max(*high, minHeight + 1e-3f);
    auto shape = std::make_unique<btHeightfieldTerrainShape>(Columns, Rows, samples->data(), 1.0f, minHeight,
                                                             maxHeight, 1, PHY_FLOAT, false);
    const float cellX = CellSize * std::abs(scale.x);
    const float cellZ = CellSize * std::abs(scale.z);
    // Y stays 1 because the samples already carry scale.y.
    shape->setLocalScaling(btVector3(cellX, 1, cellZ));
    // Bullet centres the grid on its bounding box; move it back so that sample (0, 0) sits at the origin.
    Vec3 offset{(Columns - 1) * cellX * 0.5f, (minHeight + maxHeight) * 0.5f, (Rows - 1) * cellZ * 0.5f};
    // Moving the shared pointer leaves the floats where they are, so the address given to Bullet
    // stays valid.
    return {std::move(shape), std::move(samples), offset};
}

}  // namespace engine
