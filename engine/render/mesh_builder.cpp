#include "engine/render/mesh_builder.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Vec3 Rim(int i, float y, float radius = 0.5f) {
    const float a = 2 * kPi * static_cast<float>(i) / MeshBuilder::RoundSides;
    return {radius * std::cos(a), y, radius * std::sin(a)};
}

// A point of the unit sphere at a ring (0 at the bottom pole) and a step round it.
Vec3 SpherePoint(int ring, int rings, int step) {
    const float polar = kPi * static_cast<float>(ring) / static_cast<float>(rings);
    const float r = 0.5f * std::sin(polar);
    return Rim(step, -0.5f * std::cos(polar), r);
}

}  // namespace

bool MeshBuilder::IsShape(std::string_view name) noexcept {
    return name == "box" || name == "cylinder" || name == "cone" || name == "sphere" || name == "wedge" ||
           name == "plane";
}

bool MeshBuilder::Add(std::string_view shape, const ShapePose& pose, Vec3 colour) {
    if (!IsShape(shape)) return false;
    const std::size_t start = vertices_.size();
    if (shape == "box") Box();
    if (shape == "cylinder") Cylinder();
    if (shape == "cone") Cone();
    if (shape == "sphere") Sphere();
    if (shape == "wedge") Wedge();
    if (shape == "plane") Plane();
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
    return true;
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

void MeshBuilder::Cylinder() {
    for (int i = 0; i < RoundSides; ++i) {
        const Vec3 a0 = Rim(i, -0.5f), a1 = Rim(i + 1, -0.5f), b0 = Rim(i, 0.5f), b1 = Rim(i + 1, 0.5f);
        // Smooth sides: each vertex takes its own outward normal.
        const Vec3 n0{a0.x * 2, 0, a0.z * 2}, n1{a1.x * 2, 0, a1.z * 2};
        vertices_.insert(vertices_.end(), {{a0, n0}, {b0, n0}, {b1, n1}, {a0, n0}, {b1, n1}, {a1, n1}});
        Triangle({0, 0.5f, 0}, b1, b0, {0, 1, 0});
        Triangle({0, -0.5f, 0}, a0, a1, {0, -1, 0});
    }
}

void MeshBuilder::Cone() {
    for (int i = 0; i < RoundSides; ++i) {
        const Vec3 a0 = Rim(i, -0.5f), a1 = Rim(i + 1, -0.5f);
        Triangle({0, 0.5f, 0}, a1, a0);
        Triangle({0, -0.5f, 0}, a0, a1, {0, -1, 0});
    }
}

void MeshBuilder::Sphere() {
    constexpr int kRings = 8;
    for (int ring = 0; ring < kRings; ++ring) {
        for (int i = 0; i < RoundSides; ++i) {
            const Vec3 a0 = SpherePoint(ring, kRings, i), a1 = SpherePoint(ring, kRings, i + 1);
            const Vec3 b0 = SpherePoint(ring + 1, kRings, i), b1 = SpherePoint(ring + 1, kRings, i + 1);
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
}

}  // namespace engine
