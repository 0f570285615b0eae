#include "engine/render/mesh_library.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/base/math.h"

namespace engine {
namespace {

constexpr int kRoundSides = 16;

struct Vertex {
    Vec3 Position;
    Vec3 Normal;
};

class Builder {
public:
    std::vector<Vertex> Vertices;

    void Triangle(Vec3 a, Vec3 b, Vec3 c) {
        const Vec3 n = (b - a).Cross(c - a).Normalized();
        Triangle(a, b, c, n);
    }
    void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 n) {
        Vertices.push_back({a, n});
        Vertices.push_back({b, n});
        Vertices.push_back({c, n});
    }
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    MeshLibrary::Range Mark(size_t start) const {
        return {static_cast<GLint>(start), static_cast<GLsizei>(Vertices.size() - start)};
    }
};

MeshLibrary::Range AddBox(Builder& b) {
    const size_t start = b.Vertices.size();
    const float h = 0.5f;
    b.Quad({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});
    b.Quad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});
    b.Quad({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});
    b.Quad({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});
    b.Quad({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});
    b.Quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});
    return b.Mark(start);
}

Vec3 Rim(int i, float y) {
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kRoundSides;
    return {0.5f * std::cos(a), y, 0.5f * std::sin(a)};
}

MeshLibrary::Range AddCylinder(Builder& b) {
    const size_t start = b.Vertices.size();
    for (int i = 0; i < kRoundSides; ++i) {
        const Vec3 a0 = Rim(i, -0.5f), a1 = Rim(i + 1, -0.5f), b0 = Rim(i, 0.5f), b1 = Rim(i + 1, 0.5f);
        // Smooth sides: each vertex takes its own outward normal.
        const Vec3 n0{a0.x * 2, 0, a0.z * 2}, n1{a1.x * 2, 0, a1.z * 2};
        b.Vertices.insert(b.Vertices.end(), {{a0, n0}, {b0, n0}, {b1, n1}, {a0, n0}, {b1, n1}, {a1, n1}});
        b.Triangle({0, 0.5f, 0}, b1, b0, {0, 1, 0});
        b.Triangle({0, -0.5f, 0}, a0, a1, {0, -1, 0});
    }
    return b.Mark(start);
}

MeshLibrary::Range AddCone(Builder& b) {
    const size_t start = b.Vertices.size();
    for (int i = 0; i < kRoundSides; ++i) {
        const Vec3 a0 = Rim(i, -0.5f), a1 = Rim(i + 1, -0.5f);
        b.Triangle({0, 0.5f, 0}, a1, a0);
        b.Triangle({0, -0.5f, 0}, a0, a1, {0, -1, 0});
    }
    return b.Mark(start);
}

MeshLibrary::Range AddWedge(Builder& b) {
    const size_t start = b.Vertices.size();
    const float h = 0.5f;
    b.Quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // bottom
    b.Quad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});      // the high end
    b.Quad({-h, -h, -h}, {-h, h, h}, {h, h, h}, {h, -h, -h});    // the slope
    b.Triangle({-h, -h, -h}, {-h, -h, h}, {-h, h, h});
    b.Triangle({h, -h, -h}, {h, h, h}, {h, -h, h});
    return b.Mark(start);
}

MeshLibrary::Range AddPlane(Builder& b) {
    const size_t start = b.Vertices.size();
    const float h = 0.5f;
    const Vec3 up{0, 1, 0};
    b.Triangle({-h, 0, -h}, {-h, 0, h}, {h, 0, h}, up);
    b.Triangle({-h, 0, -h}, {h, 0, h}, {h, 0, -h}, up);
    return b.Mark(start);
}

}  // namespace

MeshLibrary::MeshLibrary() {
    Builder b;
    box_ = AddBox(b);
    cylinder_ = AddCylinder(b);
    cone_ = AddCone(b);
    wedge_ = AddWedge(b);
    plane_ = AddPlane(b);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.Vertices.size() * sizeof(Vertex)),
                 b.Vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, Normal)));
    glBindVertexArray(0);
}

MeshLibrary::~MeshLibrary() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

MeshLibrary::Range MeshLibrary::Find(std::string_view name) const noexcept {
    if (name == "cylinder") return cylinder_;
    if (name == "cone") return cone_;
    if (name == "wedge") return wedge_;
    if (name == "plane") return plane_;
    return box_;
}

void MeshLibrary::Bind() const {
    glBindVertexArray(vao_);
}

}  // namespace engine
