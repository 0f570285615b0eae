#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/base/current_instance.h"
#include "engine/core/game_object.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/scene_template.h"
#include "engine/time/clock.h"

namespace engine {

class FrameSystem;
class SettingsStore;

struct SceneEntry {
    std::string Name;
    std::string File;
};

// A field value forced onto every component of a type when its scene is built, before Awake.
struct FieldOverride {
    std::string Type;
    std::string Field;
    std::string Text;

    bool operator==(const FieldOverride&) const = default;
};

// The running app: scenes, survivors, lifecycle, the frame, and the services components use. One
// world is current at a time; game code reaches it through the free functions below.
class World {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    [[nodiscard]] static World& Current();
    [[nodiscard]] static bool HasCurrent() noexcept;

    // Services.
    [[nodiscard]] Clock& GetClock() noexcept { return clock_; }
    [[nodiscard]] RoutineScheduler& Routines() noexcept { return routines_; }
    [[nodiscard]] SettingsStore& Store() noexcept { return *store_; }
    void AddSystem(FrameSystem* system);
    void RemoveSystem(FrameSystem* system);

    // Scenes.
    void SetBuildList(std::vector<SceneEntry> scenes) { buildList_ = std::move(scenes); }
    [[nodiscard]] const std::vector<SceneEntry>& BuildList() const noexcept { return buildList_; }
    // Loads now (app start, tests). Throws SceneLoadError when the file is broken.
    void LoadSceneNow(std::string_view nameOrFile);
    // Starts reading and parsing the build list's scene files but the running scene's, each on a
    // thread of its own, so that a first load of each finds its document ready instead of reading
    // a file of megabytes on the main loop. A window run does it while the menu's splash shows.
    void ReadAheadScenes() const;
    // Loads at the end of this frame; a later request in the same frame wins. A scene that cannot be
    // loaded leaves the active one running, with a log line and the reason in LoadFailure().
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    // Why the last scene asked for with LoadScene could not be loaded; empty once a scene loads.
    [[nodiscard]] const std::string& LoadFailure() const noexcept { return loadFailure_; }
    [[nodiscard]] Scene* ActiveScene() const noexcept { return active_.get(); }
    [[nodiscard]] Scene& Survivors() noexcept { return *survivors_; }
    void AddOverride(FieldOverride o) { overrides_.push_back(std::move(o)); }
    [[nodiscard]] const std::vector<FieldOverride>& Overrides() const noexcept { return overrides_; }

    // Objects.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    GameObject* Instantiate(const SceneTemplate& tmpl, GameObject* parent = nullptr);
    void Destroy(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);
    // Components alive, in creation order (nulls where destroyed this frame).
    [[nodiscard]] const std::vector<Component*>& AllComponents() const noexcept { return components_; }
    template <class T>
    [[nodiscard]] T* FindObjectOfType() const;
    // The components that are a T, in creation order, for a lookup a frame makes (the camera the
    // screen is drawn through): the list is gathered the first time a T is asked for and kept up
    // from then on, so a frame does not walk the thousands of components. One destroyed this
    // frame stays in it, no longer alive, until the frame ends.
    template <class T>
    [[nodiscard]] const std::vector<Component*>& ComponentsOf();
    // Calls `visit` for every live object of the active scene and the survivors, parents first.
    void ForEachObject(const std::function<void(GameObject&)>& visit) const;

    // One frame: the clocks advance by `realStep`, then input, starts, physics steps, updates,
    // routines, late updates, render, store commit, scene load and freeing run in that order.
    void Frame(double realStep);
    // Ends the run: destroys every object, stops every routine, commits the store.
    void Shutdown();

    // Used by GameObject and the scene loader.
    void OnActivationChanged(GameObject& object);
    void OnComponentAdded(Component& component);
    void OnComponentSwitchedOff(Component& component);
    void ActivateScene(std::unique_ptr<Scene> scene);
    // Runs Awake for the components of newly active objects, parents first.
    void AwakeObjects(const std::vector<GameObject*>& objects);

private:
    // The frame's steps, in the order Frame() runs them.
    void ReadInput();
    void RunStarts();
    void RunPhysicsSteps();
    void RunUpdates();
    void ResumeRoutines();
    void RunLateUpdates();
    void Render();
    void CommitStore();
    void LoadRequestedScene();
    void FreeDestroyed();

    void CallEveryRunning(const std::vector<Component*>& due, void (Component::*step)(), const char* what);
    void DestroyTree(GameObject& object);
    void DestroyAll(Scene& scene);
    void Compact();
    void Call(Component& c, void (Component::*step)(), const char* what);
    std::optional<size_t> FindBuildIndex(std::string_view name) const;
    using IsA = bool (*)(const Component&);
    const std::vector<Component*>& Kept(std::type_index type, IsA isA);

    Clock clock_;
    CurrentInstance<Clock> currentClock_{clock_};
    RoutineScheduler routines_;
    std::unique_ptr<SettingsStore> store_;
    std::vector<FrameSystem*> systems_;
    std::vector<SceneEntry> buildList_;
    std::vector<FieldOverride> overrides_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> survivors_;
    std::optional<std::string> pendingLoad_;
    std::string loadFailure_;
    std::vector<Component*> components_;
    // The components whose type has a body for each per-frame step, in creation order; a destroyed
    // one stays until compaction and is passed over.
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> pendingStarts_;
    // The lists ComponentsOf keeps, one per type asked for; a deque, so that asking for a new type
    // leaves the lists handed out before where they are.
    struct KeptList {
        std::type_index Type;
        IsA Matches;
        std::vector<Component*> Items;
    };
    std::deque<KeptList> kept_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    double physicsAccumulator_ = 0;
    bool needsCompaction_ = false;
    // Last, so the world is current only once it is whole.
    CurrentInstance<World> current_{*this};
};

// Free functions for game code, acting on the current world.
GameObject* Instantiate(const SceneTemplate& tmpl, GameObject* parent = nullptr);
void Destroy(GameObject* object);
void DontDestroyOnLoad(GameObject* object);
template <class T>
T* FindObjectOfType() {
    return World::Current().FindObjectOfType<T>();
}

template <class T>
const std::vector<Component*>& World::ComponentsOf() {
    return Kept(typeid(T), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
}

template <class T>
T* World::FindObjectOfType() const {
    for (Component* c : components_) {
        if (!c || !c->Owner().ActiveInHierarchy()) continue;
        if (auto* match = dynamic_cast<T*>(c)) return match;
    }
    return nullptr;
}

}  // namespace engine
