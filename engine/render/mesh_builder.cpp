#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Vec3 Rim(int i, int sides, float y, float radius = 0.5f) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
    return {radius * std::cos(a), y, radius * std::sin(a)};
}

// A point of the unit sphere at a ring (0 at the bottom pole) and a step round it.
Vec3 SpherePoint(int ring, int rings, int step, int sides) {
    const float polar = kPi * static_cast<float>(ring) / static_cast<float>(rings);
    const float r = 0.5f * std::sin(polar);
    return Rim(step, sides, -0.5f * std::cos(polar), r);
}

}  // namespace

bool MeshBuilder::IsShape(std::string_view name) noexcept {
    return name == "box" || name == "cylinder" || name == "cone" || name == "sphere" || name == "wedge" ||
           name == "plane";
}

bool MeshBuilder::Add(std::string_view shape, const ShapePose& pose, Vec3 colour, int sides) {
    if (!IsShape(shape)) return false;
    sides = std::clamp(sides, MinSides, MaxSides);
    const std::size_t start = vertices_.size();
    if (shape == "box") Box();
    if (shape == "cylinder") Cylinder(sides);
    if (shape == "cone") Cone(sides);
    if (shape == "sphere") Sphere(sides);
    if (shape == "wedge") Wedge();
    if (shape == "plane") Plane();
    Place(start, pose, colour);
    return true;
}

bool MeshBuilder::AddPolygon(std::span<const Vec3> points, const ShapePose& pose, Vec3 colour) {
    const std::size_t n = points.size();
    if (n < 3) return false;
    // Turning the same way at every corner, seen from above: convex. A corner off the line through
    // its neighbours by less than a millimetre turns neither way, as rounding a file's numbers can
    // leave a straight edge's corners.
    constexpr float kStraight = 1e-3f;
    float area = 0;
    bool left = false, right = false;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 a = points[i], b = points[(i + 1) % n], c = points[(i + 2) % n];
        const float turn = (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
        const float span = std::hypot(c.x - a.x, c.z - a.z);
        left = left || turn > kStraight * span;
        right = right || turn < -kStraight * span;
        area += points[i].z * points[(i + 1) % n].x - points[i].x * points[(i + 1) % n].z;
    }
    if ((left && right) || std::abs(area) < 1e-9f) return false;
    const std::size_t start = vertices_.size();
    const Vec3 up{0, 1, 0}, down{0, -1, 0};
    auto at = [&](std::size_t i) {
        const Vec3 p = points[area > 0 ? i : n - 1 - i];
        return Vec3{p.x, 0, p.z};
    };
    for (std::size_t i = 1; i + 1 < n; ++i) {
        Triangle(at(0), at(i), at(i + 1), up);
        Triangle(at(0), at(i + 1), at(i), down);
    }
    Place(start, pose, colour);
    return true;
}

void MeshBuilder::Place(std::size_t start, const ShapePose& pose, Vec3 colour) {
    // Normals take the inverse scale so that a stretched shape still lights as its surface faces;
    // a flattened axis keeps its normals rather than dividing by zero.
    auto inverse = [](float v) { return std::abs(v) > 1e-6f ? 1 / v : 1.0f; };
    const Vec3 inverseSize{inverse(pose.Size.x), inverse(pose.Size.y), inverse(pose.Size.z)};
    for (std::size_t i = start; i < vertices_.size(); ++i) {
        MeshVertex& v = vertices_[i];
        v.Position = pose.Position + pose.Rotation.Rotate(v.Position.Scaled(pose.Size));
        v.Normal = pose.Rotation.Rotate(v.Normal.Scaled(inverseSize)).Normalized();
        v.Colour = colour;
    }
}

void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c) {
    Triangle(a, b, c, (b - a).Cross(c - a).Normalized());
}

void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 n) {
    vertices_.push_back({a, n});
    vertices_.push_back({b, n});
    vertices_.push_back({c, n});
}

void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void MeshBuilder::Box() {
    const float h = 0.5f;
    Quad({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});
    Quad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});
    Quad({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});
    Quad({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});
    Quad({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});
    Quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});
}

void MeshBuilder::Cylinder(int sides) {
    for (int i = 0; i < sides; ++i) {
        const Vec3 a0 = Rim(i, sides, -0.5f), a1 = Rim(i + 1, sides, -0.5f);
        const Vec3 b0 = Rim(i, sides, 0.5f), b1 = Rim(i + 1, sides, 0.5f);
        // Smooth sides: each vertex takes its own outward normal.
        const Vec3 n0{a0.x * 2, 0, a0.z * 2}, n1{a1.x * 2, 0, a1.z * 2};
        vertices_.insert(vertices_.end(), {{a0, n0}, {b0, n0}, {b1, n1}, {a0, n0}, {b1, n1}, {a1, n1}});
        Triangle({0, 0.5f, 0}, b1, b0, {0, 1, 0});
        Triangle({0, -0.5f, 0}, a0, a1, {0, -1, 0});
    }
}

void MeshBuilder::Cone(int sides) {
    for (int i = 0; i < sides; ++i) {
        const Vec3 a0 = Rim(i, sides, -0.5f), a1 = Rim(i + 1, sides, -0.5f);
        Triangle({0, 0.5f, 0}, a1, a0);
        Triangle({0, -0.5f, 0}, a0, a1, {0, -1, 0});
    }
}

void MeshBuilder::Sphere(int sides) {
    const int rings = std::max(2, sides / 2);
    for (int ring = 0; ring < rings; ++ring) {
        for (int i = 0; i < sides; ++i) {
            const Vec3 a0 = SpherePoint(ring, rings, i, sides), a1 = SpherePoint(ring, rings, i + 1, sides);
            const Vec3 b0 = SpherePoint(ring + 1, rings, i, sides),
                       b1 = SpherePoint(ring + 1, rings, i + 1, sides);
            // Smooth: on the unit sphere a point's normal is its own direction.
            vertices_.insert(vertices_.end(), {{a0, a0 * 2}, {b0, b0 * 2}, {b1, b1 * 2}});
            vertices_.insert(vertices_.end(), {{a0, a0 * 2}, {b1, b1 * 2}, {a1, a1 * 2}});
        }
    }
}

void MeshBuilder::Wedge() {
    const float h = 0.5f;
    Quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // bottom
    Quad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});      // the high end
    Quad({-h, -h, -h}, {-h, h, h}, {h, h, h}, {h, -h, -h});    // the slope
    Triangle({-h, -h, -h}, {-h, -h, h}, {-h, h, h});
    Triangle({h, -h, -h}, {h, h, h}, {h, -h, h});
}

void MeshBuilder::Plane() {
    const float h = 0.5f;
    const Vec3 up{0, 1, 0};
    Triangle({-h, 0, -h}, {-h, 0, h}, {h, 0, h}, up);
    Triangle({-h, 0, -h}, {h, 0, h}, {h, 0, -h}, up);
    // Its underside as well, wound the other way: like every other shape a plane then shows a front
    // face from wherever it is seen, and back faces can be passed over for all of them.
    const Vec3 down{0, -1, 0};
    Triangle({-h, 0, -h}, {h, 0, h}, {-h, 0, h}, down);
    Triangle({-h, 0, -h}, {h, 0, -h}, {h, 0, h}, down);
}

}  // namespace engine
