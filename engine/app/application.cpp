#include "engine/app/application.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/app/resources.h"

namespace engine {

std::filesystem::path Application::DefaultBuildList() {
    return Resources::Root() / "scenes" / "build.json";
}

std::vector<SceneEntry> Application::LoadBuildList(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.filename().string() + ": cannot open the build list");
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(file.filename().string() + ": " + e.what());
    }
    std::vector<SceneEntry> scenes;
    for (const auto& entry : doc.at("scenes")) {
        std::string sceneFile = entry.at("file").get<std::string>();
        scenes.push_back(
            {entry.at("name").get<std::string>(), (file.parent_path().parent_path() / sceneFile).string()});
    }
    return scenes;
}

}  // namespace engine
