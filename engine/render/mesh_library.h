#pragma once

#include <epoxy/gl.h>

#include <string_view>

namespace engine {

// The unit shapes that scene files name, uploaded to the GPU once when the window opens, all in one
// buffer. Each fills the unit cube around its origin (-0.5 to 0.5 on every axis) and is scaled by
// its object's transform: box; cylinder and cone upright along y; wedge (a ramp rising towards +z);
// plane (the x-z square, facing up). Any other name is drawn as a box, so a model that has no mesh
// of its own still shows where it is and how big.
class MeshLibrary {
public:
    struct Range {
        GLint First = 0;
        GLsizei Count = 0;
    };

    MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;
    ~MeshLibrary();

    [[nodiscard]] Range Find(std::string_view name) const noexcept;
    // Binds the vertex array: position at attribute 0, normal at attribute 1.
    void Bind() const;

private:
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    Range box_, cylinder_, cone_, wedge_, plane_;
};

}  // namespace engine
