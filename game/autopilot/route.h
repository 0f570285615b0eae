#pragma once

#include <cstddef>
#include <vector>

namespace engine {
class World;
}

namespace game {

// A point on the ground: x and z of the world frame (y is up and plays no part in steering).
struct GroundPoint {
    float X = 0;
    float Z = 0;
};

// A level's driving line as the active level's RoutePoint markers give it, in their order: a
// polyline with the distance along it, the pace to hold from each point on and whether it is
// driven backing up. Built once per level; every lookup is allocation-free.
class Route {
public:
    struct Point {
        GroundPoint At;
        float Along = 0;  // metres from the first point
        float Speed = 0;
        bool Reverse = false;
    };

    // The markers of the levels active in the world's scene, in document order.
    [[nodiscard]] static Route FromScene(const engine::World& world);
    [[nodiscard]] static Route FromPoints(std::vector<Point> points);

    [[nodiscard]] bool Empty() const noexcept { return points_.size() < 2; }
    [[nodiscard]] float Length() const noexcept { return points_.empty() ? 0 : points_.back().Along; }
    [[nodiscard]] const std::vector<Point>& Points() const noexcept { return points_; }

    // The distance along of the line's nearest point to `p`, searched from `from - 5` to
    // `from + window` metres so the line's other legs (a U-turn's way back) are never taken.
    [[nodiscard]] float Project(GroundPoint p, float from, float window = 30) const;
    // The point `along` metres from the start; past either end the line carries straight on.
    [[nodiscard]] GroundPoint At(float along) const;
    // The index of the last point at or before `along`.
    [[nodiscard]] size_t SegmentAt(float along) const;
    // The pace a driver holds at `along`, braking at `brake` metres per second squared for every
    // slower point within `ahead` metres.
    [[nodiscard]] float PaceAt(float along, float brake, float ahead) const;

private:
    std::vector<Point> points_;
};

}  // namespace game
