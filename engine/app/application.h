#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine {

// App-wide services that are not part of a scene: quitting, and the build list of scenes.
class Application {
public:
    static void Quit() noexcept { QuitFlag() = true; }
    [[nodiscard]] static bool QuitRequested() noexcept { return QuitFlag(); }
    static void ResetQuit() noexcept { QuitFlag() = false; }

    // Reads scenes/build.json: {"scenes": [{"name": "...", "file": "scenes/....json"}, ...]} in build order.
    [[nodiscard]] static std::vector<SceneEntry> LoadBuildList(const std::filesystem::path& file);
    [[nodiscard]] static std::filesystem::path DefaultBuildList();

private:
    static bool& QuitFlag() noexcept {
        static bool flag = false;
        return flag;
    }
};

}  // namespace engine
