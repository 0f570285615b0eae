#pragma once

#include <epoxy/gl.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace engine {

// The meshes that scene files name, on the GPU in one buffer. The unit shapes (box; cylinder, cone
// and sphere upright along y; wedge, a ramp rising towards +z; plane, the x-z square, seen from both
// sides) fill the unit cube around their origin and are scaled by their object's transform; they
// are uploaded when the window opens. The model files of a folder (see ModelFile) are named by
// their path there ("trucks/truck0") and come in their own metres; each is read the first time a
// renderer wants it and let go when the scene that drew it unloads, so the buffer (and the
// software renderer's copy of it) holds what one scene draws, not every level's ground. Any other
// name is drawn as a box, so an object whose model is missing still shows where it is and how big.
class MeshLibrary {
public:
    struct Range {
        GLint First = 0;
        GLsizei Count = 0;
        // The box around the mesh in its own frame, for passing over what the camera cannot see.
        Vec3 Centre;
        Vec3 HalfSize{0.5f, 0.5f, 0.5f};
    };

    // A model folder's faults found while listing it (a model that is not a regular file) are
    // logged; a model file that fails to read is logged when wanted and drawn as a box.
    explicit MeshLibrary(const std::filesystem::path& modelFolder = {});
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;
    ~MeshLibrary();

    // Notes that a renderer draws this mesh: a model file not held yet is read at ReadWanted.
    void Want(std::string_view name);
    // Reads the model files wanted since the last call and adds them to the buffer.
    void ReadWanted();
    // Lets go of every model file read so far; the unit shapes stay.
    void ForgetModels();

    [[nodiscard]] const Range& Find(std::string_view name) const noexcept;
    // Binds the vertex array: position at attribute 0, normal at 1, colour at 2.
    void Bind() const;

private:
    // The buffer's vertices from now on: its first `keep`, then `added`.
    void Rebuild(GLsizei keep, const void* added, GLsizei addedCount);

    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLsizei held_ = 0;
    GLsizei shapeVertices_ = 0;
    Range box_;
    std::map<std::string, Range, std::less<>> ranges_;
    std::map<std::string, std::filesystem::path, std::less<>> files_;
    std::vector<std::string> wanted_;
};

}  // namespace engine
