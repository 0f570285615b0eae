#pragma once

#include <vector>

#include "engine/physics/collider.h"

namespace engine {

// Heightfield ground: a grid of Columns x Rows height samples (row by row, rows along the object's
// z axis, columns along x), CellSize apart, starting at the object's origin (plus Center) and
// spreading towards +x and +z. Heights are in the object's units, relative to its origin. Static only.
class TerrainCollider : public Collider {
public:
    int Columns = 2;
    int Rows = 2;
    float CellSize = 1;
    std::vector<float> Heights;

    [[nodiscard]] detail::ColliderShape MakeShape(Vec3 scale) const override;
    static void Describe(TypeInfo<TerrainCollider>& t);
};

}  // namespace engine
