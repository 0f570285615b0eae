// libFuzzer target: a model file as a damaged install, a half-written export or a hostile download
// could leave it, read as the window reads one. A broken file must end in a ModelFileError that
// names it, never in anything else; a file that reads gives whole triangles of finite points.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/render/model_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto vertices = engine::ModelFile::Read({data, size}, "fuzz.glb");
        if (vertices.empty() || vertices.size() % 3 != 0) std::abort();
        for (const engine::MeshVertex& v : vertices) {
            if (!std::isfinite(v.Position.x) || !std::isfinite(v.Position.y) || !std::isfinite(v.Position.z))
                std::abort();
        }
    } catch (const engine::ModelFileError& e) {
        if (std::string(e.what()).rfind("fuzz.glb: ", 0) != 0) std::abort();
    }
    return 0;
}
