#pragma once

#include <memory>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/base/math.h"

namespace engine::detail {

// A collider's Bullet shape with whatever it points into (mesh arrays, height samples), which has
// to live exactly as long as the shape. Offset places the shape in the collider's frame, for shapes
// that Bullet centres differently (heightfields).
struct ColliderShape {
    std::unique_ptr<btCollisionShape> Shape;
    std::shared_ptr<void> Storage;
    Vec3 Offset;

    [[nodiscard]] explicit operator bool() const noexcept { return Shape != nullptr; }
};

}  // namespace engine::detail
