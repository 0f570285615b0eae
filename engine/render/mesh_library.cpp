/*
 * Keeps the vertices of the unit shapes and of the model files in use in one GL buffer, and maps
 * each name to its slice of it. The constructor packs the shapes to the front and only lists the
 * model folder. After that Want queues names, ReadWanted reads them and appends their vertices,
 * and Find gives the slice to draw once Bind has set the vertex array. ForgetModels cuts the
 * buffer back to the shapes, whose slices stay valid because they come first.
 */
#include "engine/render/mesh_library.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/base/log.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/model_file.h"

namespace engine {
namespace {

constexpr std::array<const char*, 6> kShapes = {"box", "cylinder", "cone", "sphere", "wedge", "plane"};

// A vertex as the GPU holds it: a software renderer keeps a copy of every buffer, so the normal is
// packed into ten bits a component (the axes' normals stay exact) and the colour into a byte each.
// The texture coordinates are laid on in the shader, from the position and the normal.
struct GpuVertex {
    Vec3 Position;
    std::uint32_t Normal = 0;
    std::uint8_t Colour[4] = {255, 255, 255, 255};
};
static_assert(sizeof(GpuVertex) == 20);

// Each component becomes a ten-bit two's complement number, x in the lowest bits: 1 gives 511
// (0x1ff) and -1 gives -511 (0x201 after the mask). The clamp keeps a value slightly over 1 from
// spilling into the sign bit.
std::uint32_t PackNormal(Vec3 n) {
    auto part = [](float v) {
        const auto q = static_cast<std::int32_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 511.0f));
        return static_cast<std::uint32_t>(q) & 0x3ffu;
    };
    return part(n.x) | part(n.y) << 10 | part(n.z) << 20;
}

std::uint8_t Unorm8(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Appends, so several meshes can gather in one vector; texture coordinates are dropped and alpha
// keeps its 255.
void Pack(const std::vector<MeshVertex>& from, std::vector<GpuVertex>& to) {
    for (const MeshVertex& v : from) {
        GpuVertex g;
        g.Position = v.Position;
        g.Normal = PackNormal(v.Normal);
        g.Colour[0] = Unorm8(v.Colour.x);
        g.Colour[1] = Unorm8(v.Colour.y);
        g.Colour[2] = Unorm8(v.Colour.z);
        to.push_back(g);
    }
}

MeshLibrary::Range Mark(const std::vector<MeshVertex>& vertices, std::size_t first) {
    MeshLibrary::Range range;
    range.First = static_cast<GLint>(first);
    range.Count = static_cast<GLsizei>(vertices.size());
    if (vertices.empty()) return range;
    Vec3 lo = vertices.front().Position, hi = lo;
    for (const MeshVertex& v : vertices) {
        const Vec3 p = v.Position;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    range.Centre = (lo + hi) * 0.5f;
    range.HalfSize = (hi - lo) * 0.5f;
    return range;
}

}  // namespace

MeshLibrary::MeshLibrary(const std::filesystem::path& modelFolder) {
    std::vector<GpuVertex> shapes;
    for (const char* name : kShapes) {
        MeshBuilder builder;
        builder.Add(name);
        // Mark runs before Pack, while shapes.size() is still the index of this mesh's first
        // vertex: the box takes 36 vertices, so the cylinder starts at 36.
        ranges_[name] = Mark(builder.Vertices(), shapes.size());
        Pack(builder.Vertices(), shapes);
    }
    box_ = ranges_["box"];
    std::vector<std::string> errors;
    files_ = ModelFile::ListFolder(modelFolder, errors);
    for (const std::string& e : errors)
        Log::Warning("model file: " + e);

    glGenVertexArrays(1, &vao_);
    shapeVertices_ = static_cast<GLsizei>(shapes.size());
    Rebuild(0, shapes.data(), shapeVertices_);
}

MeshLibrary::~MeshLibrary() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void MeshLibrary::Want(std::string_view name) {
    // A unit shape wins over a model file of the same name, and a name already read, or failed, is
    // not queued again.
    if (ranges_.find(name) != ranges_.end() || files_.find(name) == files_.end()) return;
    if (std::find(wanted_.begin(), wanted_.end(), name) == wanted_.end()) wanted_.emplace_back(name);
}

void MeshLibrary::ReadWanted() {
    if (wanted_.empty()) return;
    std::vector<GpuVertex> added;
    for (const std::string& name : wanted_) {
        try {
            const std::vector<MeshVertex> vertices = ModelFile::ReadFile(files_.find(name)->second);
            // Counted from what the buffer already holds: with 1000 vertices held, a first model
            // of 300 starts at 1000 and the next at 1300.
            ranges_[name] = Mark(vertices, static_cast<std::size_t>(held_) + added.size());
            Pack(vertices, added);
        } catch (const ModelFileError& e) {
            Log::Warning(std::string("model file: ") + e.what());
            // Drawn as a box until the scene unloads, not read again each frame.
            ranges_[name] = box_;
        }
    }
    wanted_.clear();
    if (!added.empty()) Rebuild(held_, added.data(), static_cast<GLsizei>(added.size()));
}

void MeshLibrary::ForgetModels() {
    wanted_.clear();
    std::erase_if(ranges_, [](const auto& entry) {
        return std::none_of(kShapes.begin(), kShapes.end(), [&](const char* s) { return entry.first == s; });
    });
    // The copy into a smaller buffer is what gives the memory back. files_ is kept, so a model can
    // be wanted again.
    if (held_ > shapeVertices_) Rebuild(shapeVertices_, nullptr, 0);
}

// glBufferData would discard the old contents, so a new buffer takes the kept part by a GPU copy
// before the old one is deleted. On the first call vbo_ is 0, which glDeleteBuffers ignores.
void MeshLibrary::Rebuild(GLsizei keep, const void* added, GLsizei addedCount) {
    constexpr auto kStride = static_cast<GLsizeiptr>(sizeof(GpuVertex));
    GLuint next = 0;
    glGenBuffers(1, &next);
    glBindBuffer(GL_COPY_WRITE_BUFFER, next);
    glBufferData(GL_COPY_WRITE_BUFFER, (keep + addedCount) * kStride, nullptr, GL_STATIC_DRAW);
    if (keep > 0) {
        glBindBuffer(GL_COPY_READ_BUFFER, vbo_);
        glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, keep * kStride);
        glBindBuffer(GL_COPY_READ_BUFFER, 0);
    }
    if (addedCount > 0) glBufferSubData(GL_COPY_WRITE_BUFFER, keep * kStride, addedCount * kStride, added);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    glDeleteBuffers(1, &vbo_);
    vbo_ = next;
    held_ = keep + addedCount;

    // Attribute pointers remember the buffer bound when they were set, so they must be set again
    // for each new buffer.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, sizeof(GpuVertex),
                          reinterpret_cast<const void*>(offsetof(GpuVertex, Normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex),
                          reinterpret_cast<const void*>(offsetof(GpuVertex, Colour)));
    glBindVertexArray(0);
}

const MeshLibrary::Range& MeshLibrary::Find(std::string_view name) const noexcept {
    const auto it = ranges_.find(name);
    return it != ranges_.end() ? it->second : box_;
}

void MeshLibrary::Bind() const {
    glBindVertexArray(vao_);
}

}  // namespace engine
