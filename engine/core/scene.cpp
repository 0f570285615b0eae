/*
 * Finds a scene's living roots by name, objects by slash-separated path and templates by name,
 * giving null when nothing matches.
 */
#include "engine/core/scene.h"

#include "engine/core/game_object.h"

namespace engine {

// Defined here because destroying the roots needs the complete GameObject type.
Scene::~Scene() = default;

GameObject* Scene::FindRoot(std::string_view name) const {
    // Among roots of the same name, the first living one wins.
    for (const auto& root : roots_.Items())
        if (root->Name == name && root->IsAlive()) return root.get();
    return nullptr;
}

GameObject* Scene::FindPath(std::string_view path) const {
    if (path.empty() || path.front() != '/') return nullptr;
    path.remove_prefix(1);
    GameObject* current = nullptr;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        current = current ? current->FindChild(name) : FindRoot(name);
        if (!current) return nullptr;
        // That was the last name: "/Canvas/Panel" takes root Canvas, then its child Panel.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return current;
}

const SceneTemplate* Scene::FindTemplate(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
}

}  // namespace engine
