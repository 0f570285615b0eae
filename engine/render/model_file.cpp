#include "engine/render/model_file.h"

#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "engine/base/regular_file.h"

namespace engine {
namespace {

// Far above the largest model of ours (a level's ground, a few hundred kilobytes).
constexpr std::size_t kMaxModelBytes = std::size_t{16} << 20;

using nlohmann::json;

constexpr const char* kPolygon = "polygon";

class PartReader {
public:
    PartReader(const std::string& file, const json& palette) : file_(file), palette_(palette) {}

    void Read(const json& part, std::size_t index, MeshBuilder& out) const {
        const std::string where = file_ + ": parts[" + std::to_string(index) + "]";
        if (!part.is_object()) throw ModelFileError(where + ": expected an object");
        for (const auto& [key, value] : part.items()) {
            if (key != "shape" && key != "at" && key != "size" && key != "turn" && key != "colour" &&
                key != "sides" && key != "points")
                throw ModelFileError(
                    where + ": " + key +
                    ": unknown field (expected shape, at, size, turn, colour, sides, points)");
        }
        const auto shape = part.find("shape");
        if (shape == part.end() || !shape->is_string())
            throw ModelFileError(where + ": shape: expected the name of a shape");
        const std::string name = shape->get<std::string>();
        const bool polygon = name == kPolygon;
        if (!polygon && !MeshBuilder::IsShape(name))
            throw ModelFileError(where + ": shape: unknown shape \"" + name +
                                 "\" (expected box, cylinder, cone, sphere, wedge, plane or polygon)");
        if (polygon != part.contains("points"))
            throw ModelFileError(where + ": points: " + (polygon ? "missing" : "only a polygon has points"));
        ShapePose pose;
        pose.Position = Triple(part, "at", where, {0, 0, 0});
        pose.Size = Triple(part, "size", where, {1, 1, 1});
        pose.Rotation = Quat::Euler(Triple(part, "turn", where, {0, 0, 0}));
        const Vec3 colour = Colour(part, where);
        if (!polygon) {
            out.Add(name, pose, colour, Sides(part, where));
            return;
        }
        if (!out.AddPolygon(Points(part["points"], where + ": points"), pose, colour))
            throw ModelFileError(where + ": points: expected the corners of a convex polygon with an area");
    }

private:
    static Vec3 Triple(const json& part, const char* key, const std::string& where, Vec3 fallback) {
        const auto it = part.find(key);
        if (it == part.end()) return fallback;
        return Numbers(*it, where + ": " + key);
    }

    static Vec3 Numbers(const json& v, const std::string& where) {
        if (!v.is_array() || v.size() != 3) throw ModelFileError(where + ": expected three numbers");
        float n[3];
        for (int i = 0; i < 3; ++i) {
            if (!v[i].is_number()) throw ModelFileError(where + ": expected three numbers");
            n[i] = v[i].get<float>();
            if (!std::isfinite(n[i])) throw ModelFileError(where + ": expected finite numbers");
        }
        return {n[0], n[1], n[2]};
    }

    // A polygon's corners as [x, z] pairs.
    static std::vector<Vec3> Points(const json& v, const std::string& where) {
        if (!v.is_array() || v.size() < 3)
            throw ModelFileError(where + ": expected a list of at least three [x, z] pairs");
        std::vector<Vec3> points;
        points.reserve(v.size());
        for (const json& p : v) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                throw ModelFileError(where + ": expected a list of at least three [x, z] pairs");
            const float x = p[0].get<float>(), z = p[1].get<float>();
            if (!std::isfinite(x) || !std::isfinite(z))
                throw ModelFileError(where + ": expected finite numbers");
            points.push_back({x, 0, z});
        }
        return points;
    }

    static int Sides(const json& part, const std::string& where) {
        const auto it = part.find("sides");
        if (it == part.end()) return MeshBuilder::RoundSides;
        if (!it->is_number_integer() || it->get<int>() < MeshBuilder::MinSides ||
            it->get<int>() > MeshBuilder::MaxSides)
            throw ModelFileError(where + ": sides: expected a whole number from " +
                                 std::to_string(MeshBuilder::MinSides) + " to " +
                                 std::to_string(MeshBuilder::MaxSides));
        return it->get<int>();
    }

    Vec3 Colour(const json& part, const std::string& where) const {
        const auto it = part.find("colour");
        if (it == part.end()) throw ModelFileError(where + ": colour: missing");
        if (!it->is_string()) return Numbers(*it, where + ": colour");
        const std::string name = it->get<std::string>();
        const auto found = palette_.find(name);
        if (found == palette_.end())
            throw ModelFileError(where + ": colour: no colour named \"" + name + "\"");
        return Numbers(*found, file_ + ": colours: " + name);
    }

    const std::string& file_;
    const json& palette_;
};

}  // namespace

std::vector<MeshVertex> ModelFile::Read(const json& doc, const std::string& file) {
    if (!doc.is_object()) throw ModelFileError(file + ": expected an object with colours and parts");
    for (const auto& [key, value] : doc.items()) {
        if (key != "colours" && key != "parts")
            throw ModelFileError(file + ": " + key + ": unknown key (expected colours, parts)");
    }
    static const json kNoPalette = json::object();
    const auto colours = doc.find("colours");
    if (colours != doc.end() && !colours->is_object())
        throw ModelFileError(file + ": colours: expected an object of named colours");
    const auto parts = doc.find("parts");
    if (parts == doc.end() || !parts->is_array() || parts->empty())
        throw ModelFileError(file + ": parts: expected a list of at least one part");
    const PartReader reader(file, colours != doc.end() ? *colours : kNoPalette);
    MeshBuilder builder;
    for (std::size_t i = 0; i < parts->size(); ++i)
        reader.Read((*parts)[i], i, builder);
    return builder.Vertices();
}

std::vector<MeshVertex> ModelFile::ReadFile(const std::filesystem::path& path) {
    const FileRead read = ReadRegularFile(path, kMaxModelBytes, "a model file");
    if (!read.Ok()) throw ModelFileError(read.Error);
    json doc = json::parse(read.Bytes, nullptr, false);
    if (doc.is_discarded()) throw ModelFileError(path.string() + ": not valid JSON");
    return Read(doc, path.string());
}

std::map<std::string, std::vector<MeshVertex>, std::less<>> ModelFile::ReadFolder(
    const std::filesystem::path& folder, std::vector<std::string>& errors) {
    std::map<std::string, std::vector<MeshVertex>, std::less<>> models;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return models;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".json") continue;
        std::error_code kind;
        if (!it->is_regular_file(kind)) {
            // A folder, a FIFO or a device where a model belongs is named, never opened or entered.
            errors.push_back(it->path().string() + ": not a regular file");
            if (it->is_directory(kind)) it.disable_recursion_pending();
            continue;
        }
        std::filesystem::path name = std::filesystem::relative(it->path(), folder, ec);
        name.replace_extension();
        try {
            models[name.generic_string()] = ReadFile(it->path());
        } catch (const ModelFileError& e) {
            errors.emplace_back(e.what());
        }
    }
    if (ec) errors.push_back(folder.string() + ": " + ec.message());
    return models;
}

}  // namespace engine
