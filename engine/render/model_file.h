#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/mesh_builder.h"

namespace engine {

// A model file's fault, naming the file, the part and the field.
class ModelFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A model file: a named palette and a list of unit shapes, each placed, turned, sized and coloured
// in the model's own metres, baked into one triangle list that a renderer draws in one call. Tools
// write them; the window reads them all when it opens.
//
//     {"colours": {"paint": [0.8, 0.1, 0.1]},
//      "parts": [{"shape": "box", "at": [0, 1, 0], "size": [2, 1, 4], "turn": [0, 90, 0], "colour":
//      "paint"}]}
//
// "at" defaults to the origin, "size" to 1 on every axis, "turn" (degrees, the scene files' order)
// to none, "sides" (of a cylinder, cone or sphere) to 16; "colour" is a palette name or an [r, g, b]
// triple from 0 to 1. Beside the unit shapes, a "polygon" is a flat convex one in the x-z plane
// with its "points" as [x, z] pairs, sized, turned and placed like the others (for ground cut round
// what lies on it).
struct ModelFile {
    // Throws ModelFileError naming `file` with the part and field at fault.
    [[nodiscard]] static std::vector<MeshVertex> Read(const nlohmann::json& doc, const std::string& file);
    [[nodiscard]] static std::vector<MeshVertex> ReadFile(const std::filesystem::path& path);

    // Every *.json under a folder, by its path from there without the extension ("trucks/truck0").
    // A file that fails, or a *.json that is not a regular file, is left out and its fault is added
    // to `errors`; a missing folder holds none.
    [[nodiscard]] static std::map<std::string, std::vector<MeshVertex>, std::less<>> ReadFolder(
        const std::filesystem::path& folder, std::vector<std::string>& errors);
};

}  // namespace engine
