#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/run_scope.h"
#include "engine/core/world.h"

namespace engine {

// App-wide services that are not part of a scene: quitting (a request of the current run), and the
// build list of scenes.
class Application {
public:
    static void Quit() noexcept { QuitFlag() = true; }
    [[nodiscard]] static bool QuitRequested() noexcept { return QuitFlag(); }

    // Reads scenes/build.json: {"scenes": [{"name": "...", "file": "scenes/....json"}, ...]} in build order.
    [[nodiscard]] static std::vector<SceneEntry> LoadBuildList(const std::filesystem::path& file);
    [[nodiscard]] static std::filesystem::path DefaultBuildList();

private:
    struct QuitRequest {
        bool requested = false;
    };
    static bool& QuitFlag() noexcept { return RunScope::State<QuitRequest>().requested; }
};

}  // namespace engine
