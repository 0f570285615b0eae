#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace engine {

// One vertex as the GPU takes it: position, normal, a colour that the material's tint multiplies
// (a model's own shading baked in) and a texture coordinate (from a model file; 0 on the shapes).
struct MeshVertex {
    Vec3 Position;
    Vec3 Normal;
    Vec3 Colour{1, 1, 1};
    float Uv[2] = {0, 0};
};

// Where a shape goes: its centre, its turn and the size of the box it fills.
struct ShapePose {
    Vec3 Position;
    Quat Rotation;
    Vec3 Size{1, 1, 1};
};

// Builds triangle lists on the CPU from the unit shapes (each fills the unit cube around its origin:
// box; cylinder, cone and sphere upright along y; wedge, a ramp rising towards +z; plane, the x-z
// square seen from above and below), posed and coloured, so that many shapes can share one draw.
// Round shapes take a number of sides: small parts need few, and every triangle costs a software
// renderer. Every shape is closed, its outer faces wound counter-clockwise seen from outside.
class MeshBuilder {
public:
    static constexpr int RoundSides = 16;
    static constexpr int MinSides = 3;
    static constexpr int MaxSides = 64;

    [[nodiscard]] static bool IsShape(std::string_view name) noexcept;
    // Appends the named shape; false (and nothing added) for a name that is no shape. The sides
    // are kept between MinSides and MaxSides; a sphere has half as many rings.
    bool Add(std::string_view shape, const ShapePose& pose = {}, Vec3 colour = {1, 1, 1},
             int sides = RoundSides);
    // Appends a flat convex polygon in the x-z plane of the unit square's space (each point's y is
    // passed over), seen from above and below like the plane, its points in either order. False
    // (and nothing added) for fewer than three points, no area, or a polygon that is not convex.
    bool AddPolygon(std::span<const Vec3> points, const ShapePose& pose = {}, Vec3 colour = {1, 1, 1});

    [[nodiscard]] const std::vector<MeshVertex>& Vertices() const noexcept { return vertices_; }
    [[nodiscard]] std::size_t Size() const noexcept { return vertices_.size(); }

private:
    void Box();
    void Cylinder(int sides);
    void Cone(int sides);
    void Sphere(int sides);
    void Wedge();
    void Plane();
    void Place(std::size_t start, const ShapePose& pose, Vec3 colour);
    void Triangle(Vec3 a, Vec3 b, Vec3 c);
    void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 n);
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d);

    std::vector<MeshVertex> vertices_;
};

}  // namespace engine
