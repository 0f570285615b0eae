#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_template.h"
#include "engine/core/sibling_list.h"

namespace engine {

class GameObject;

// One loaded scene: its root objects in document order and the templates of its file. The survivors
// of scene changes live in a scene of their own.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    [[nodiscard]] const std::string& Name() const noexcept { return name_; }
    [[nodiscard]] int BuildIndex() const noexcept { return buildIndex_; }
    // Objects of a scene still being built are not active in the scene until it goes live.
    [[nodiscard]] bool IsLive() const noexcept { return live_; }

    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_.Items(); }
    [[nodiscard]] GameObject* FindRoot(std::string_view name) const;
    // An object by its path of names from the root, e.g. "/Canvas/MainPanel".
    [[nodiscard]] GameObject* FindPath(std::string_view path) const;

    [[nodiscard]] const SceneTemplate* FindTemplate(std::string_view name) const;
    void AddTemplate(SceneTemplate t) { templates_[t.Name()] = std::move(t); }

    [[nodiscard]] double FixedStep() const noexcept { return fixedStep_; }
    void SetFixedStep(double step) noexcept { fixedStep_ = step; }

private:
    friend class World;
    friend class SceneBuilder;
    friend class SceneLoader;
    friend class GameObject;

    std::string name_;
    int buildIndex_;
    bool live_ = false;
    double fixedStep_ = 0;
    SiblingList roots_;
    std::map<std::string, SceneTemplate, std::less<>> templates_;
};

}  // namespace engine
