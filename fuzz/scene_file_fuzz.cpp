// libFuzzer target: a scene file as a modder or a damaged install could leave it, loaded as the
// game loads a scene; when it loads, the scene goes live and runs a frame, and every template is
// copied into it. A broken file must end in a SceneLoadError, never in anything else.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::World world;
    std::unique_ptr<engine::Scene> scene;
    try {
        scene = engine::SceneLoader::LoadText("fuzz.json", text, "Fuzz", -1, world);
    } catch (const engine::SceneLoadError& e) {
        // Every refusal names the file it refuses.
        if (std::string(e.what()).rfind("fuzz.json", 0) != 0) std::abort();
        return 0;
    }
    world.ActivateScene(std::move(scene));
    // The loader took the file, so its template names are strings under "templates".
    const nlohmann::json doc = nlohmann::json::parse(text);
    if (auto templates = doc.find("templates"); templates != doc.end())
        for (const auto& [name, tree] : templates->items())
            if (const engine::SceneTemplate* t = world.ActiveScene()->FindTemplate(name))
                engine::Instantiate(*t);
    world.Frame(0.02);
    return 0;
}
