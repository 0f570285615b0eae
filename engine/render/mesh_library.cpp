#include "engine/render/mesh_library.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/base/log.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/model_file.h"

namespace engine {
namespace {

MeshLibrary::Range Mark(const std::vector<MeshVertex>& all, std::size_t start) {
    MeshLibrary::Range range;
    range.First = static_cast<GLint>(start);
    range.Count = static_cast<GLsizei>(all.size() - start);
    if (range.Count == 0) return range;
    Vec3 lo = all[start].Position, hi = lo;
    for (std::size_t i = start; i < all.size(); ++i) {
        const Vec3 p = all[i].Position;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    range.Centre = (lo + hi) * 0.5f;
    range.HalfSize = (hi - lo) * 0.5f;
    return range;
}

}  // namespace

MeshLibrary::MeshLibrary(const std::filesystem::path& modelFolder) {
    MeshBuilder shapes;
    for (const char* name : {"box", "cylinder", "cone", "sphere", "wedge", "plane"}) {
        const std::size_t start = shapes.Size();
        shapes.Add(name);
        ranges_[name] = Mark(shapes.Vertices(), start);
    }
    box_ = ranges_["box"];
    std::vector<MeshVertex> all = shapes.Vertices();
    std::vector<std::string> errors;
    for (auto& [name, vertices] : ModelFile::ReadFolder(modelFolder, errors)) {
        const std::size_t start = all.size();
        all.insert(all.end(), vertices.begin(), vertices.end());
        ranges_[name] = Mark(all, start);
    }
    for (const std::string& e : errors)
        Log::Warning("model file: " + e);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(MeshVertex)), all.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, Normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, Colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, Uv)));
    glBindVertexArray(0);
}

MeshLibrary::~MeshLibrary() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

const MeshLibrary::Range& MeshLibrary::Find(std::string_view name) const noexcept {
    const auto it = ranges_.find(name);
    return it != ranges_.end() ? it->second : box_;
}

void MeshLibrary::Bind() const {
    glBindVertexArray(vao_);
}

}  // namespace engine
