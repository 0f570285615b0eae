#include "engine/render/model_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using engine::MeshVertex;
using engine::ModelFile;
using engine::ModelFileError;
using engine::Vec3;
using nlohmann::json;
using Bytes = std::vector<unsigned char>;

// Leaves room for float rounding, as turned parts do not land on exact values.
constexpr float kEps = 1e-4f;

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
    EXPECT_NEAR(a.z, b.z, kEps);
}

void Put(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// A .glb of this document and binary chunk, each padded as the format asks.
Bytes Glb(const json& doc, Bytes bin) {
    std::string text = doc.dump();
    text.append((4 - text.size() % 4) % 4, ' ');
    bin.resize((bin.size() + 3) / 4 * 4, 0);
    Bytes out{'g', 'l', 'T', 'F'};
    Put(out, 2);
    Put(out, static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
    Put(out, static_cast<std::uint32_t>(text.size()));
    out.insert(out.end(), {'J', 'S', 'O', 'N'});
    out.insert(out.end(), text.begin(), text.end());
    Put(out, static_cast<std::uint32_t>(bin.size()));
    out.insert(out.end(), {'B', 'I', 'N', 0});
    out.insert(out.end(), bin.begin(), bin.end());
    return out;
}

Bytes Floats(std::initializer_list<float> values) {
    Bytes out(values.size() * 4);
    std::memcpy(out.data(), std::data(values), out.size());
    return out;
}

// One triangle in the x-y plane of glTF's frame, facing +z there, its positions at byte 0 and its
// indices (0, 1, 2 as unsigned shorts) at byte 36: the document the faults below are made from.
struct Triangle {
    json doc = json::parse(R"({
        "asset": {"version": "2.0"},
        "scene": 0, "scenes": [{"nodes": [0]}],
        "nodes": [{"mesh": 0, "translation": [0, 2, 0], "scale": [2, 2, 2]}],
        "meshes": [{"name": "tri", "primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
        "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [0.5, 0.25, 1, 1]}}],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
             "min": [0, 0, 0], "max": [1, 1, 0]},
            {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                        {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
        "buffers": [{"byteLength": 44}]
    })");
    Bytes bin = [] {
        Bytes b = Floats({0, 0, 0, 1, 0, 0, 0, 1, 0});
        b.insert(b.end(), {0, 0, 1, 0, 2, 0, 0, 0});
        return b;
    }();

    [[nodiscard]] Bytes File() const { return Glb(doc, bin); }
};

std::vector<MeshVertex> Read(const Bytes& bytes) {
    return ModelFile::Read(bytes, "cone.glb");
}

std::string FaultOf(const Bytes& bytes) {
    try {
        (void)Read(bytes);
    } catch (const ModelFileError& e) {
        return e.what();
    }
    return "no fault";
}

std::pair<Vec3, Vec3> Bounds(const std::vector<MeshVertex>& v) {
    Vec3 lo = v.at(0).Position, hi = lo;
    for (const MeshVertex& m : v) {
        lo = {std::min(lo.x, m.Position.x), std::min(lo.y, m.Position.y), std::min(lo.z, m.Position.z)};
        hi = {std::max(hi.x, m.Position.x), std::max(hi.y, m.Position.y), std::max(hi.z, m.Position.z)};
    }
    return {lo, hi};
}

// Faces the renderer would pass over as seen from behind: wound against the normal they light by.
int WoundAgainstTheirNormals(const std::vector<MeshVertex>& v) {
    int against = 0;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vec3 wound = (v[i + 1].Position - v[i].Position).Cross(v[i + 2].Position - v[i].Position);
        if (wound.Length() < 1e-6f) continue;
        if (wound.Dot(v[i].Normal + v[i + 1].Normal + v[i + 2].Normal) <= 0) ++against;
    }
    return against;
}

// The file's frame is right-handed with x to the model's left; the engine's is left-handed with x to
// its right. A triangle facing the file's +z faces the engine's +z too, mirrored in x, wound so
// that its front shows, and placed and sized by its node; its colour is the material's.
TEST(ModelFile, AMeshIsMirroredIntoTheEnginesFrameAndPlacedByItsNode) {
    const std::vector<MeshVertex> v = Read(Triangle{}.File());
    ASSERT_EQ(v.size(), 3u);
    const auto [lo, hi] = Bounds(v);
    ExpectNear(lo, {-2, 2, 0});
    ExpectNear(hi, {0, 4, 0});
    EXPECT_EQ(WoundAgainstTheirNormals(v), 0);
    for (const MeshVertex& m : v) {
        ExpectNear(m.Normal, {0, 0, 1});  // none in the file: the face's own
        ExpectNear(m.Colour, {0.5f, 0.25f, 1});
    }
}

// A node that mirrors its mesh (a negative scale, as an artist's "mirror" leaves) turns the faces
// inside out: the reader turns them back, so the mirrored copy still shows its front.
TEST(ModelFile, ANodeThatMirrorsItsMeshKeepsItsFacesOutward) {
    Triangle t;
    t.doc["nodes"][0]["scale"] = {-1, 1, 1};
    t.bin = Floats({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1});
    t.bin.insert(t.bin.end(), {0, 0, 1, 0, 2, 0, 0, 0});
    t.doc["accessors"][1]["bufferView"] = 2;
    t.doc["accessors"].push_back(
        {{"bufferView", 1}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}});
    t.doc["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = 2;
    t.doc["bufferViews"] = json::parse(R"([{"buffer": 0, "byteOffset": 0, "byteLength": 36},
        {"buffer": 0, "byteOffset": 36, "byteLength": 36}, {"buffer": 0, "byteOffset": 72, "byteLength": 6}])");
    t.doc["buffers"][0]["byteLength"] = 80;
    const std::vector<MeshVertex> v = Read(t.File());
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(WoundAgainstTheirNormals(v), 0);
    ExpectNear(v[0].Normal, {0, 0, 1});
}

// Each broken file names itself and what is wrong, and nothing else comes out of it.
TEST(ModelFile, ABrokenFileNamesItselfAndItsFault) {
    struct Case {
        const char* name;
        std::function<void(Triangle&)> breakIt;
        const char* fault;
    };
    const std::vector<Case> cases = {
        {"no scene", [](Triangle& t) { t.doc.erase("scenes"), t.doc.erase("scene"); }, "no scene to draw"},
        {"empty scene", [](Triangle& t) { t.doc["scenes"][0]["nodes"] = json::array(); }, "has no triangles"},
        {"node missing", [](Triangle& t) { t.doc["scenes"][0]["nodes"] = {7}; }, "scenes[0]: no node 7"},
        {"node loop", [](Triangle& t) { t.doc["nodes"][0]["children"] = {0}; }, "nodes[0]: nested over"},
        {"lines", [](Triangle& t) { t.doc["meshes"][0]["primitives"][0]["mode"] = 1; },
         "primitives[0]: mode 1: only triangles are drawn"},
        {"no position",
         [](Triangle& t) {
             t.doc["meshes"][0]["primitives"][0]["attributes"] = {{"NORMAL", 0}};
         },
         "no POSITION"},
        {"position of shorts", [](Triangle& t) { t.doc["accessors"][0]["componentType"] = 5123; },
         "POSITION: expected three floats a vertex"},
        {"position of pairs", [](Triangle& t) { t.doc["accessors"][0]["type"] = "VEC2"; },
         "POSITION: expected three floats a vertex"},
        {"past the view", [](Triangle& t) { t.doc["accessors"][0]["count"] = 4; },
         "POSITION: 4 elements run past the end of buffer view 0"},
        {"offset past the view", [](Triangle& t) { t.doc["accessors"][0]["byteOffset"] = 4; },
         "POSITION: 3 elements run past the end of buffer view 0"},
        {"view past the buffer", [](Triangle& t) { t.doc["bufferViews"][1]["byteOffset"] = 40; },
         "buffer view 1 runs past the end of its buffer"},
        {"index past the vertices", [](Triangle& t) { t.bin[40] = 9; },
         "indices: index 9 is past the 3 vertices"},
        {"indices of floats",
         [](Triangle& t) {
             t.doc["accessors"][1]["componentType"] = 5126;
             t.doc["accessors"][1]["count"] = 1;
         },
         "indices: expected unsigned whole numbers"},
        {"part of a triangle", [](Triangle& t) { t.doc["accessors"][1]["count"] = 2; },
         "2 vertices do not make whole triangles"},
        {"normals for fewer vertices",
         [](Triangle& t) {
             t.doc["accessors"].push_back(
                 {{"bufferView", 0}, {"componentType", 5126}, {"count", 2}, {"type", "VEC3"}});
             t.doc["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = 2;
         },
         "NORMAL: 2 elements for 3 vertices"},
        {"colours of plain integers",
         [](Triangle& t) {
             t.doc["accessors"].push_back(
                 {{"bufferView", 0}, {"componentType", 5121}, {"count", 3}, {"type", "VEC4"}});
             t.doc["meshes"][0]["primitives"][0]["attributes"]["COLOR_0"] = 2;
         },
         "COLOR_0: expected three or four floats or normalized integers a vertex"},
        {"no such accessor",
         [](Triangle& t) { t.doc["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 5; },
         "POSITION: no accessor 5"},
        {"no such material", [](Triangle& t) { t.doc["meshes"][0]["primitives"][0]["material"] = 3; },
         "no material 3"},
        {"sparse",
         [](Triangle& t) {
             t.doc["accessors"][0]["sparse"] = json::parse(R"({"count": 1,
                 "indices": {"bufferView": 1, "componentType": 5123}, "values": {"bufferView": 0}})");
         },
         "POSITION: sparse accessors are not read"},
        {"not finite", [](Triangle& t) { std::memset(t.bin.data() + 12, 0xff, 4); },
         "POSITION: vertex 1 is not a finite point"},
        {"buffer in another file", [](Triangle& t) { t.doc["buffers"][0]["uri"] = "../../secret.bin"; },
         "not a glTF binary file we can read"},
        {"not JSON", [](Triangle& t) { t.doc = "no"; }, "not a glTF binary file we can read"},
    };
    for (const Case& c : cases) {
        Triangle t;
        c.breakIt(t);
        const std::string fault = FaultOf(t.File());
        EXPECT_EQ(fault.rfind("cone.glb: ", 0), 0u) << c.name << ": " << fault;
        EXPECT_NE(fault.find(c.fault), std::string::npos) << c.name << ": " << fault;
    }
    // Damage to the container itself, below the document.
    Bytes bad = Triangle{}.File();
    bad[0] = 'x';
    EXPECT_NE(FaultOf(bad).find("not a glTF binary file we can read"), std::string::npos) << FaultOf(bad);
    bad = Triangle{}.File();
    bad.resize(bad.size() - 9);
    EXPECT_NE(FaultOf(bad).find("cone.glb: "), std::string::npos) << FaultOf(bad);
    EXPECT_NE(FaultOf({}).find("cone.glb: "), std::string::npos);
}

// Every cut and every single changed byte of a small model, as a damaged download or disk leaves
// one: each reads or ends in a ModelFileError, never in a crash or a read past the file.
TEST(ModelFile, EveryCutAndFlippedByteOfAFileReadsOrFailsCleanly) {
    const Bytes whole = Triangle{}.File();
    auto survives = [](const Bytes& bytes) {
        try {
            (void)Read(bytes);
        } catch (const ModelFileError&) {
        }
    };
    for (std::size_t n = 0; n < whole.size(); ++n)
        survives(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
    for (std::size_t i = 0; i < whole.size(); ++i) {
        for (unsigned char flip : {0x01, 0x80, 0xff}) {
            Bytes b = whole;
            b[i] ^= flip;
            survives(b);
        }
    }
}

const std::filesystem::path kSample =
    std::filesystem::path(HAULAGE_SOURCE_DIR) / "tests" / "models" / "crate.glb";

// A crate laid out as Blender exports one: a node tree (the lid a child of the crate, turned 45
// degrees on top of it), separate accessors for the crate with unsigned-short vertex colours, the
// lid's attributes interleaved, a material colour on each.
TEST(ModelFile, AModelExportedByBlenderBakesWithItsNodesColoursAndNormals) {
    const std::vector<MeshVertex> v = ModelFile::ReadFile(kSample);
    ASSERT_EQ(v.size(), 72u);  // two cuboids of twelve triangles
    EXPECT_EQ(WoundAgainstTheirNormals(v), 0);
    const std::vector<MeshVertex> crate(v.begin(), v.begin() + 36), lid(v.begin() + 36, v.end());
    // The crate's node moves it along the file's +x, the model's left: the engine's -x.
    const auto [lo, hi] = Bounds(crate);
    ExpectNear(lo, {-0.8f, 0, -0.5f});
    ExpectNear(hi, {0.2f, 0.8f, 0.5f});
    // The lid's corners, turned 45 degrees, reach sqrt(0.5) from the crate's middle.
    const auto [lidLo, lidHi] = Bounds(lid);
    ExpectNear(lidLo, {-0.3f - std::sqrt(0.5f), 0.8f, -std::sqrt(0.5f)});
    ExpectNear(lidHi, {-0.3f + std::sqrt(0.5f), 0.9f, std::sqrt(0.5f)});
    for (const MeshVertex& m : crate) {
        const float shade = m.Position.y < 0.1f ? 0.5f : 1.0f;
        ExpectNear(m.Colour, Vec3{0.8f, 0.6f, 0.4f} * shade);
        EXPECT_NEAR(m.Normal.Length(), 1, kEps);
    }
    for (const MeshVertex& m : lid)
        ExpectNear(m.Colour, {0.2f, 0.4f, 0.8f});
    const bool anyUv = std::any_of(v.begin(), v.end(), [](const MeshVertex& m) { return m.Uv[0] > 0.5f; });
    EXPECT_TRUE(anyUv);
}

std::filesystem::path TempFolder(const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("haulage_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void Write(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// An artist's model saved over a generated one takes its place under the same name.
TEST(ModelFile, AModelDroppedInPlaceOfAGeneratedOneIsReadUnderItsName) {
    const std::filesystem::path dir = TempFolder("model_drop_in");
    std::filesystem::create_directories(dir / "props");
    std::filesystem::copy_file(kSample, dir / "props" / "crate_wall.glb");
    std::vector<std::string> errors;
    const auto models = ModelFile::ReadFolder(dir, errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_TRUE(models.contains("props/crate_wall"));
    EXPECT_EQ(models.at("props/crate_wall").size(), 72u);
    std::filesystem::remove_all(dir);
}

TEST(ModelFile, AFolderIsReadByPathAndABrokenFileIsLeftOutWithItsFault) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("haulage_model_file_test_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "trucks");
    Write(dir / "trucks" / "truck0.glb", Triangle{}.File());
    std::ofstream(dir / "broken.glb") << "glTF";
    std::ofstream(dir / "notes.txt") << "not a model";
    std::vector<std::string> errors;
    const auto models = ModelFile::ReadFolder(dir, errors);
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models.begin()->first, "trucks/truck0");
    EXPECT_FALSE(models.begin()->second.empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken.glb: not a glTF binary file we can read"), std::string::npos)
        << errors[0];

    errors.clear();
    EXPECT_TRUE(ModelFile::ReadFolder(dir / "missing", errors).empty());
    EXPECT_TRUE(errors.empty());
    std::filesystem::remove_all(dir);
}

// A model replaced by something other than a file: named among the faults, never opened (a FIFO
// would hang the start) nor entered (a folder's own files are not models of that name).
TEST(ModelFile, AModelThatIsNotAFileIsNamedAmongTheFaults) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("haulage_model_not_a_file_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "trucks" / "truck1.glb");
    Write(dir / "trucks" / "truck1.glb" / "inner.glb", Triangle{}.File());
    ASSERT_EQ(::mkfifo((dir / "trucks" / "truck2.glb").c_str(), 0600), 0);
    std::vector<std::string> errors;
    EXPECT_TRUE(ModelFile::ReadFolder(dir, errors).empty());
    std::sort(errors.begin(), errors.end());
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], (dir / "trucks" / "truck1.glb").string() + ": not a regular file");
    EXPECT_EQ(errors[1], (dir / "trucks" / "truck2.glb").string() + ": not a regular file");
    std::filesystem::remove_all(dir);
}

// The renderer passes over faces seen from behind: a triangle of a committed model wound against its
// normal would leave a hole where it should show (a piece of ground turned upside down).
TEST(ModelFile, EveryCommittedModelLoadsWithEachFaceWoundAsItFaces) {
    std::vector<std::string> errors;
    const auto models =
        ModelFile::ReadFolder(std::filesystem::path(HAULAGE_SOURCE_DIR) / "assets" / "models", errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_FALSE(models.empty());
    for (const auto& [name, v] : models)
        EXPECT_EQ(WoundAgainstTheirNormals(v), 0) << name;
}

}  // namespace
