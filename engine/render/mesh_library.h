#pragma once

#include <epoxy/gl.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/base/math.h"

namespace engine {

// The meshes that scene files name, uploaded to the GPU once when the window opens, all in one
// buffer. The unit shapes (box; cylinder, cone and sphere upright along y; wedge, a ramp rising
// towards +z; plane, the x-z square, seen from both sides) fill the unit cube around their origin and are
// scaled by their object's transform. The model files of a folder (see ModelFile) are named by
// their path there ("trucks/truck0") and come in their own metres. Any other name is drawn as a
// box, so an object whose model is missing still shows where it is and how big.
class MeshLibrary {
public:
    struct Range {
        GLint First = 0;
        GLsizei Count = 0;
        // The box around the mesh in its own frame, for passing over what the camera cannot see.
        Vec3 Centre;
        Vec3 HalfSize{0.5f, 0.5f, 0.5f};
    };

    // Model files that fail to read are logged and drawn as boxes.
    explicit MeshLibrary(const std::filesystem::path& modelFolder = {});
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;
    ~MeshLibrary();

    [[nodiscard]] const Range& Find(std::string_view name) const noexcept;
    // Binds the vertex array: position at attribute 0, normal at 1, colour at 2, texture coordinate at 3.
    void Bind() const;

private:
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    Range box_;
    std::map<std::string, Range, std::less<>> ranges_;
};

}  // namespace engine
