#include "engine/render/model_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using engine::MeshVertex;
using engine::ModelFile;
using engine::ModelFileError;
using engine::Vec3;
using nlohmann::json;

constexpr float kEps = 1e-4f;

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
    EXPECT_NEAR(a.z, b.z, kEps);
}

std::string FaultOf(const json& doc) {
    try {
        (void)ModelFile::Read(doc, "truck.json");
    } catch (const ModelFileError& e) {
        return e.what();
    }
    return "no fault";
}

TEST(ModelFile, PartsArePlacedTurnedSizedAndColouredInTheModelsOwnMetres) {
    const json doc = json::parse(R"({
        "colours": {"paint": [0.8, 0.1, 0.1]},
        "parts": [{"shape": "box", "at": [0, 1, 2], "size": [2, 1, 4], "colour": "paint"},
                  {"shape": "box", "at": [5, 0, 0], "size": [2, 1, 4], "turn": [0, 90, 0], "colour": [0, 0, 1]}]
    })");
    const std::vector<MeshVertex> v = ModelFile::Read(doc, "truck.json");
    ASSERT_EQ(v.size(), 72u);  // two boxes of twelve triangles
    auto bounds = [&](std::size_t first, std::size_t count) {
        Vec3 lo = v[first].Position, hi = lo;
        for (std::size_t i = first; i < first + count; ++i) {
            lo = {std::min(lo.x, v[i].Position.x), std::min(lo.y, v[i].Position.y),
                  std::min(lo.z, v[i].Position.z)};
            hi = {std::max(hi.x, v[i].Position.x), std::max(hi.y, v[i].Position.y),
                  std::max(hi.z, v[i].Position.z)};
        }
        return std::pair{lo, hi};
    };
    const auto [lo0, hi0] = bounds(0, 36);
    ExpectNear(lo0, {-1, 0.5f, 0});
    ExpectNear(hi0, {1, 1.5f, 4});
    // A quarter turn about y lays the 4 m length along x.
    const auto [lo1, hi1] = bounds(36, 36);
    ExpectNear(lo1, {3, -0.5f, -1});
    ExpectNear(hi1, {7, 0.5f, 1});
    ExpectNear(v[0].Colour, {0.8f, 0.1f, 0.1f});
    ExpectNear(v[40].Colour, {0, 0, 1});
    for (const MeshVertex& m : v)
        EXPECT_NEAR(m.Normal.Length(), 1, kEps);
}

TEST(ModelFile, APolygonLiesFlatWhereItsPartIsPlaced) {
    const json doc =
        json::parse(R"({"parts": [{"shape": "polygon", "points": [[0, 0], [2, 0], [2, 2], [0, 2]],
                                               "at": [1, 0.5, -1], "colour": [0, 1, 0]}]})");
    const std::vector<MeshVertex> v = ModelFile::Read(doc, "ground.json");
    ASSERT_EQ(v.size(), 12u);  // two triangles above, two below
    for (const MeshVertex& m : v) {
        EXPECT_NEAR(m.Position.y, 0.5f, kEps);
        EXPECT_TRUE(m.Position.x > 1 - kEps && m.Position.x < 3 + kEps) << m.Position.x;
        EXPECT_TRUE(m.Position.z > -1 - kEps && m.Position.z < 1 + kEps) << m.Position.z;
        EXPECT_NEAR(std::abs(m.Normal.y), 1, kEps);
    }
}

TEST(ModelFile, ARoundPartTakesItsSidesAndASphereHalfAsManyRings) {
    const json doc = json::parse(R"({"parts": [{"shape": "cylinder", "colour": [1, 1, 1], "sides": 6},
                                               {"shape": "cone", "colour": [1, 1, 1]},
                                               {"shape": "sphere", "colour": [1, 1, 1], "sides": 8}]})");
    // A cylinder's side is two triangles a step and each cap one; a cone one and its base one; a
    // sphere two a step on each of its rings.
    EXPECT_EQ(ModelFile::Read(doc, "wheel.json").size(), 3u * (6 * 4 + 16 * 2 + 8 * 4 * 2));
}

TEST(ModelFile, AStretchedShapeKeepsNormalsThatFaceItsSurfaces) {
    // A long ramp: its slope's normal must lean as the stretched surface does, not as the unit wedge's.
    const json doc =
        json::parse(R"({"parts": [{"shape": "wedge", "size": [1, 1, 10], "colour": [1, 1, 1]}]})");
    const std::vector<MeshVertex> v = ModelFile::Read(doc, "ramp.json");
    bool slopeFound = false;
    for (const MeshVertex& m : v) {
        // The slope rises 1 over 10, so its normal leans back a tenth.
        if (m.Normal.y > 0.5f && m.Normal.z < -0.01f) {
            slopeFound = true;
            EXPECT_NEAR(m.Normal.z / m.Normal.y, -0.1f, kEps);
        }
    }
    EXPECT_TRUE(slopeFound);
}

TEST(ModelFile, AFaultNamesTheFileThePartAndTheField) {
    struct Case {
        const char* doc;
        const char* fault;
    };
    const Case cases[] = {
        {R"({"parts": [{"shape": "blob", "colour": [1, 1, 1]}]})",
         "truck.json: parts[0]: shape: unknown shape \"blob\" (expected box, cylinder, cone, sphere, wedge, "
         "plane or polygon)"},
        {R"({"parts": [{"shape": "box", "colour": [1, 1, 1]}, {"shape": "box", "colour": "paint"}]})",
         "truck.json: parts[1]: colour: no colour named \"paint\""},
        {R"({"parts": [{"shape": "box", "colour": [1, 1, 1], "at": [0, 1]}]})",
         "truck.json: parts[0]: at: expected three numbers"},
        {R"({"parts": [{"shape": "box", "colour": [1, 1, 1], "size": [1, "2", 3]}]})",
         "truck.json: parts[0]: size: expected three numbers"},
        {R"({"parts": [{"shape": "box"}]})", "truck.json: parts[0]: colour: missing"},
        {R"({"parts": [{"shape": "box", "color": [1, 1, 1]}]})",
         "truck.json: parts[0]: color: unknown field (expected shape, at, size, turn, colour, sides, "
         "points)"},
        {R"({"parts": [{"shape": "polygon", "colour": [1, 1, 1]}]})",
         "truck.json: parts[0]: points: missing"},
        {R"({"parts": [{"shape": "box", "colour": [1, 1, 1], "points": [[0, 0], [1, 0], [0, 1]]}]})",
         "truck.json: parts[0]: points: only a polygon has points"},
        {R"({"parts": [{"shape": "polygon", "colour": [1, 1, 1], "points": [[0, 0], [1, 0]]}]})",
         "truck.json: parts[0]: points: expected a list of at least three [x, z] pairs"},
        {R"({"parts": [{"shape": "polygon", "colour": [1, 1, 1], "points": [[0, 0], [1, 0, 2], [0, 1]]}]})",
         "truck.json: parts[0]: points: expected a list of at least three [x, z] pairs"},
        {R"({"parts": [{"shape": "polygon", "colour": [1, 1, 1], "points": [[0, 0], [4, 0], [1, 1], [0, 4]]}]})",
         "truck.json: parts[0]: points: expected the corners of a convex polygon with an area"},
        {R"({"parts": [{"shape": "cylinder", "colour": [1, 1, 1], "sides": 2}]})",
         "truck.json: parts[0]: sides: expected a whole number from 3 to 64"},
        {R"({"parts": [{"shape": "cylinder", "colour": [1, 1, 1], "sides": 6.5}]})",
         "truck.json: parts[0]: sides: expected a whole number from 3 to 64"},
        {R"({"parts": []})", "truck.json: parts: expected a list of at least one part"},
        {R"({"parts": [{"shape": "box", "colour": "x"}], "colours": {"x": [1, 1]}})",
         "truck.json: colours: x: expected three numbers"},
        {R"({"meshes": []})", "truck.json: meshes: unknown key (expected colours, parts)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FaultOf(json::parse(c.doc)), c.fault) << c.doc;
}

TEST(ModelFile, AFolderIsReadByPathAndABrokenFileIsLeftOutWithItsFault) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("haulage_model_file_test_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "trucks");
    std::ofstream(dir / "trucks" / "truck0.json") << R"({"parts": [{"shape": "cone", "colour": [1, 1, 1]}]})";
    std::ofstream(dir / "broken.json") << R"({"parts": [{"shape": "box")";
    std::ofstream(dir / "notes.txt") << "not a model";
    std::vector<std::string> errors;
    const auto models = ModelFile::ReadFolder(dir, errors);
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models.begin()->first, "trucks/truck0");
    EXPECT_FALSE(models.begin()->second.empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken.json: not valid JSON"), std::string::npos) << errors[0];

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
    std::filesystem::create_directories(dir / "trucks" / "truck1.json");
    std::ofstream(dir / "trucks" / "truck1.json" / "inner.json")
        << R"({"parts": [{"shape": "box", "colour": [1, 1, 1]}]})";
    ASSERT_EQ(::mkfifo((dir / "trucks" / "truck2.json").c_str(), 0600), 0);
    std::vector<std::string> errors;
    EXPECT_TRUE(ModelFile::ReadFolder(dir, errors).empty());
    std::sort(errors.begin(), errors.end());
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], (dir / "trucks" / "truck1.json").string() + ": not a regular file");
    EXPECT_EQ(errors[1], (dir / "trucks" / "truck2.json").string() + ": not a regular file");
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
    for (const auto& [name, v] : models) {
        int against = 0;
        for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
            const Vec3 wound = (v[i + 1].Position - v[i].Position).Cross(v[i + 2].Position - v[i].Position);
            if (wound.Length() < 1e-6f) continue;
            if (wound.Dot(v[i].Normal) <= 0) ++against;
        }
        EXPECT_EQ(against, 0) << name;
    }
}

}  // namespace
