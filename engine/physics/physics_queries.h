#pragma once

#include <optional>
#include <span>

#include "engine/base/math.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;

// Questions put to the physics world between its steps, about where things are now. They see
// solids only: trigger volumes are outside the queries' collision groups, as they are for the
// wheels' rays. The bodies in `ignored` (with every collider that moves with them) are passed
// through, so a camera can look past the vehicle it follows.
struct PhysicsQueries {
    // How far along from `from` to `to` (0 to 1) a sphere of `radius` can move before it touches a
    // solid, or nothing when it gets there free. A sphere that starts touching one stops at 0.
    [[nodiscard]] static std::optional<float> SphereCast(PhysicsSystem& physics, Vec3 from, Vec3 to,
                                                         float radius,
                                                         std::span<Rigidbody* const> ignored = {});

    // Whether a sphere of `radius` at `centre` reaches into a solid.
    [[nodiscard]] static bool SphereOverlaps(PhysicsSystem& physics, Vec3 centre, float radius,
                                             std::span<Rigidbody* const> ignored = {});

    // The body whose collider a ray from `from` to `to` meets first, or null when the first solid it
    // meets is static or it meets none. `hitSomething` tells the two nulls apart.
    [[nodiscard]] static Rigidbody* FirstBodyOnRay(PhysicsSystem& physics, Vec3 from, Vec3 to,
                                                   bool* hitSomething = nullptr);
};

}  // namespace engine
