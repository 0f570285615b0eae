/*
 * Locates the build list of scenes and turns it into entries with usable paths. The file is read
 * under a size cap, parsed as JSON and checked entry by entry, and the first failure is thrown as
 * std::runtime_error, so a caller gets the whole list or nothing.
 */
#include "engine/app/application.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/base/regular_file.h"
#include "engine/base/resources.h"

namespace engine {
namespace {

// The build list names a few scenes.
constexpr std::size_t kMaxBuildListBytes = std::size_t{1} << 20;

}  // namespace

std::filesystem::path Application::DefaultBuildList() {
    return Resources::Root() / "scenes" / "build.json";
}

std::vector<SceneEntry> Application::LoadBuildList(const std::filesystem::path& file) {
    const FileRead read = ReadRegularFile(file, kMaxBuildListBytes, "a build list");
    if (!read.Ok()) throw std::runtime_error(read.Error);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(read.Bytes);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
    const std::string where = file.string() + ": ";
    // A document that is not an object gives end() as well, so it meets the same error as a
    // missing key.
    auto scenesIt = doc.is_object() ? doc.find("scenes") : doc.end();
    if (scenesIt == doc.end() || !scenesIt->is_array())
        throw std::runtime_error(where + "scenes: expected an array of {name, file}");
    std::vector<SceneEntry> scenes;
    for (size_t i = 0; i < scenesIt->size(); ++i) {
        const auto& entry = (*scenesIt)[i];
        const std::string at = where + "scenes[" + std::to_string(i) + "]";
        auto text = [&](const char* key) {
            auto it = entry.is_object() ? entry.find(key) : entry.end();
            if (it == entry.end() || !it->is_string())
                throw std::runtime_error(at + "." + key + ": missing or not a string");
            return it->get<std::string>();
        };
        const std::string name = text("name");
        const std::string sceneFile = text("file");
        // Scene files are relative to the folder above the list's own: with
        // /game/scenes/build.json, scenes/a.json becomes /game/scenes/a.json.
        scenes.push_back({name, (file.parent_path().parent_path() / sceneFile).string()});
    }
    return scenes;
}

}  // namespace engine
