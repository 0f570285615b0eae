#pragma once

#include <filesystem>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/mesh_builder.h"

namespace engine {

// A model file's fault, naming the file and what in it is wrong.
class ModelFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A model file: binary glTF 2.0 (.glb), as the tools write it and as Blender exports it. Every
// triangle mesh of the file's scene (its default scene, or its first) is baked into one triangle
// list in the model's own metres, with the nodes' transforms applied, so a renderer draws the whole
// model in one call. A vertex's colour is its COLOR_0 (white without one) times its material's
// base colour factor; normals come from NORMAL or, without it, from each triangle's face; TEXCOORD_0
// is kept. glTF's frame is right-handed with +x on the model's left: the engine's is left-handed
// with +x on its right, so x is mirrored on reading (and the triangles' winding with it). Textures,
// animation and skins are passed over: the look is in the vertex colours.
struct ModelFile {
    // Throws ModelFileError naming `file` and what is wrong in it.
    [[nodiscard]] static std::vector<MeshVertex> Read(std::span<const unsigned char> bytes,
                                                      const std::string& file);
    [[nodiscard]] static std::vector<MeshVertex> ReadFile(const std::filesystem::path& path);

    // Every *.glb under a folder, by its path from there without the extension ("trucks/truck0"),
    // unread. A *.glb that is not a regular file is left out and its fault is added to `errors`; a
    // missing folder holds none.
    [[nodiscard]] static std::map<std::string, std::filesystem::path, std::less<>> ListFolder(
        const std::filesystem::path& folder, std::vector<std::string>& errors);
    // The models of ListFolder, read; a file that fails is left out and its fault added to `errors`.
    [[nodiscard]] static std::map<std::string, std::vector<MeshVertex>, std::less<>> ReadFolder(
        const std::filesystem::path& folder, std::vector<std::string>& errors);

    // The files of this format end so.
    static constexpr const char* Extension = ".glb";
};

}  // namespace engine
