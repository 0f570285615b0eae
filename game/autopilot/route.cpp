/*
 * Turns the scene's active route markers into a polyline measured by running distance, and answers
 * where a point lies along it and how fast to go there. FromScene gathers the markers and
 * FromPoints measures them. After that the lookups only read points_, whose Along values never
 * decrease, as the binary search in SegmentAt requires.
 */
#include "game/autopilot/route.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/world/route_point.h"

namespace game {
namespace {

float Distance(GroundPoint a, GroundPoint b) {
    return std::hypot(a.X - b.X, a.Z - b.Z);
}

}  // namespace

Route Route::FromScene(const engine::World& world) {
    std::vector<Point> points;
    for (engine::Component* c : world.AllComponents()) {
        const auto* marker = dynamic_cast<const RoutePoint*>(c);
        if (!marker || !marker->Owner().ActiveInHierarchy()) continue;
        const engine::Vec3 p = marker->Owner().Position();
        points.push_back({{p.x, p.z}, 0, marker->Speed, marker->Reverse});
    }
    return FromPoints(std::move(points));
}

Route Route::FromPoints(std::vector<Point> points) {
    Route route;
    float along = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0) along += Distance(points[i - 1].At, points[i].At);
        points[i].Along = along;
    }
    route.points_ = std::move(points);
    return route;
}

// Finds the first point strictly beyond `along` and steps back one. The clamp to size - 2 keeps
// index + 1 valid for At: with points at 0, 10 and 25 metres, 10 gives 1, 40 also gives 1 and -3
// gives 0.
size_t Route::SegmentAt(float along) const {
    if (points_.size() < 2) return 0;
    const auto after = std::upper_bound(points_.begin(), points_.end(), along,
                                        [](float s, const Point& p) { return s < p.Along; });
    const size_t index = static_cast<size_t>(after - points_.begin());
    return std::clamp<size_t>(index == 0 ? 0 : index - 1, 0, points_.size() - 2);
}

GroundPoint Route::At(float along) const {
    if (points_.empty()) return {};
    if (points_.size() == 1) return points_.front().At;
    const Point& a = points_[SegmentAt(along)];
    const Point& b = points_[SegmentAt(along) + 1];
    const float length = b.Along - a.Along;
    // Left unclamped so that distances outside the line extrapolate; two coincident points give 0
    // instead of a division by zero.
    const float f = length > 0 ? (along - a.Along) / length : 0;
    return {a.At.X + (b.At.X - a.At.X) * f, a.At.Z + (b.At.Z - a.At.Z) * f};
}

float Route::Project(GroundPoint p, float from, float window) const {
    float best = std::numeric_limits<float>::max();
    float bestAlong = from;
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        const Point& a = points_[i];
        const Point& b = points_[i + 1];
        // A segment that overlaps the window at all is searched over its full length. If none
        // does, `from` comes back unchanged.
        if (b.Along < from - 5 || a.Along > from + window) continue;
        const float dx = b.At.X - a.At.X;
        const float dz = b.At.Z - a.At.Z;
        const float length2 = dx * dx + dz * dz;
        float f = length2 > 0 ? ((p.X - a.At.X) * dx + (p.Z - a.At.Z) * dz) / length2 : 0;
        // The ends carry on straight: a rig past the last point is still measured along the line.
        if (i > 0) f = std::max(f, 0.0f);
        if (i + 2 < points_.size()) f = std::min(f, 1.0f);
        const GroundPoint q{a.At.X + dx * f, a.At.Z + dz * f};
        const float d = Distance(p, q);
        if (d < best) {
            best = d;
            bestAlong = a.Along + f * (b.Along - a.Along);
        }
    }
    return bestAlong;
}

float Route::PaceAt(float along, float brake, float ahead) const {
    if (points_.empty()) return 0;
    size_t i = SegmentAt(along);
    float pace = points_[i].Speed;
    for (++i; i < points_.size() && points_[i].Along < along + ahead; ++i) {
        // SegmentAt stops at the second to last point, so past the end the last point lies behind;
        // the zero gap then caps the pace at its speed. Ahead, a point of speed 3 at 4 metres with
        // brake 2 allows sqrt(9 + 16) = 5.
        const float gap = std::max(0.0f, points_[i].Along - along);
        pace = std::min(pace, std::sqrt(points_[i].Speed * points_[i].Speed + 2 * brake * gap));
    }
    return pace;
}

}  // namespace game
