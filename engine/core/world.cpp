/*
 * Runs the game world: it owns the active scene and a second scene of survivors, and drives their
 * components through each frame. New components enter a master list and the per-step lists; they
 * wake when their object is active, start at the next RunStarts and only then receive updates.
 * Destruction marks objects dead at once but parks their memory in the graveyard, so pointers held
 * further up the call stack stay readable. FreeDestroyed later compacts the lists and then
 * releases that memory, in that order. Scene changes asked for by name or index wait until the end
 * of the frame.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/base/input.h"
#include "engine/base/log.h"
#include "engine/core/frame_system.h"
#include "engine/core/scene_loader.h"
#include "engine/core/type_registry.h"
#include "engine/store/settings_store.h"

namespace engine {
// The survivors' scene is live from the start and has index -1, as it is no entry of the build
// list.
World::World()
    : store_(std::make_unique<SettingsStore>()),
      survivors_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    survivors_->live_ = true;
}

World::~World() {
    Shutdown();
}

// Throws when no world is running; code that may run without one asks HasCurrent() first.
World& World::Current() {
    World* world = CurrentInstance<World>::Get();
    if (!world) throw std::logic_error("no world is running");
    return *world;
}

bool World::HasCurrent() noexcept {
    return CurrentInstance<World>::Get() != nullptr;
}

// Systems are notified in the order they were added. The world keeps only the pointer, so a system
// must be removed before it is freed.
void World::AddSystem(FrameSystem* system) {
    systems_.push_back(system);
}

void World::RemoveSystem(FrameSystem* system) {
    std::erase(systems_, system);
}

// ---- Scenes ----

std::optional<size_t> World::FindBuildIndex(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].Name == name) return i;
    return std::nullopt;
}

// Accepts a build list name or a scene file; a plain file gets index -1 and a name derived from
// it. The old scene's memory is freed here, so this must not be called from a component's own
// step.
void World::LoadSceneNow(std::string_view nameOrFile) {
    std::string file(nameOrFile);
    std::string name(nameOrFile);
    int index = -1;
    if (auto found = FindBuildIndex(nameOrFile)) {
        file = buildList_[*found].File;
        index = static_cast<int>(*found);
    } else {
        name = SceneLoader::NameFromFile(file);
    }
    // Loading comes before any teardown: if it throws, the current scene is still whole and goes
    // on running.
    std::unique_ptr<Scene> scene = SceneLoader::Load(file, name, index, *this);
    if (active_) {
        // Systems hear of the unloading while the scene's objects are still alive.
        for (FrameSystem* s : systems_)
            s->OnSceneUnloading(*active_);
        DestroyAll(*active_);
        FreeDestroyed();
    }
    ActivateScene(std::move(scene));
}

void World::ReadAheadScenes() const {
    for (const SceneEntry& entry : buildList_)
        if (!active_ || active_->Name() != entry.Name) SceneLoader::ReadAhead(entry.File);
}

// Only records the name, so a later request in the same frame replaces an earlier one. A wrong
// name shows up when LoadRequestedScene tries it.
void World::LoadScene(std::string_view name) {
    pendingLoad_ = std::string(name);
}

// With three entries, 0 to 2 are valid; 3 or -1 is logged and leaves any earlier request standing.
void World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildList_.size()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return;
    }
    pendingLoad_ = buildList_[static_cast<size_t>(buildIndex)].Name;
}

void World::ActivateScene(std::unique_ptr<Scene> scene) {
    loadFailure_.clear();
    active_ = std::move(scene);
    clock_.SceneLoaded();
    clock_.SetFixedStep(active_->FixedStep());
    // Time left over from the previous scene must not trigger a physics step in this one, whose
    // fixed step may differ.
    physicsAccumulator_ = 0;
    active_->live_ = true;
    // Every root's active state is settled before the first Awake, so an Awake sees the other
    // objects in their final state.
    std::vector<GameObject*> on, off;
    for (auto& root : active_->roots_.Items())
        root->RefreshActiveInHierarchy(on, off);
    AwakeObjects(on);
}

// The request is cleared before loading, so a failed load is not retried every frame and a request
// made by the new scene's Awake survives to the next frame. The failure text stays until a scene
// is activated.
void World::LoadRequestedScene() {
    if (!pendingLoad_) return;
    std::string name = std::move(*pendingLoad_);
    pendingLoad_.reset();
    try {
        LoadSceneNow(name);
    } catch (const std::exception& e) {
        loadFailure_ = e.what();
        Log::Error("Scene load failed: " + loadFailure_);
    }
}

// ---- Objects ----

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = object.get();
    if (parent) {
        raw->parent_ = parent;
        raw->scene_ = parent->scene_;
        parent->children_.Add(std::move(object));
    } else {
        if (!active_) throw std::logic_error("no scene is loaded");
        raw->scene_ = active_.get();
        active_->roots_.Add(std::move(object));
    }
    OnActivationChanged(*raw);
    return raw;
}

// The copy joins its parent's scene, so one made under a survivor survives too. It is activated
// only after BuildTemplate has returned the finished tree.
GameObject* World::Instantiate(const SceneTemplate& tmpl, GameObject* parent) {
    if (!tmpl.IsSet()) throw MissingReference("template not set");
    Scene* scene = parent ? parent->scene_ : active_.get();
    if (!scene) throw std::logic_error("no scene is loaded");
    GameObject* copy = SceneLoader::BuildTemplate(tmpl, *scene, parent, *this);
    OnActivationChanged(*copy);
    return copy;
}

// Goes depth first: children, then the object's own components, then the object itself, which
// therefore still counts as alive while its hooks run.
void World::DestroyTree(GameObject& object) {
    // Index walk: a destroy hook may take a sibling out (a hole) or read the list (closing holes).
    SiblingList& children = object.children_;
    for (size_t i = 0; i < children.SlotCount(); ++i) {
        GameObject* child = children.SlotAt(i);
        if (!child || !child->IsAlive()) continue;
        DestroyTree(*child);
        // Closing holes shifts the child left, so the walk resumes from where it now stands. From
        // [hole, A, B] with A at 1, closing gives [A, B]; i becomes 0 and B is next. Without this,
        // i would move on to 2 and skip B.
        if (const size_t now = children.Find(*child); now < children.SlotCount()) i = now;
    }
    for (auto& c : object.components_) {
        // A destroy hook may destroy its own object again: each component is destroyed once.
        if (!c->IsAlive() || c->destroying_) continue;
        c->destroying_ = true;
        // Routines and delayed calls stop before OnDestroy, and the hook runs only for a component
        // that has had its Awake.
        routines_.StopAll(*c);
        routines_.CancelInvokes(*c);
        if (c->awoken_) Call(*c, &Component::OnDestroy, "OnDestroy");
        c->Expire();
        // The slot is blanked, not erased, so the other components' worldIndex_ values stay right
        // until Compact().
        components_[c->worldIndex_] = nullptr;
        needsCompaction_ = true;
    }
    object.activeInHierarchy_ = false;
    object.Expire();
}

void World::Destroy(GameObject* object) {
    // Null and already destroyed objects are ignored, so destroying twice does no harm.
    if (!object || !object->IsAlive()) return;
    DestroyTree(*object);
    // The list is looked up only after the hooks have run, since one may have moved the object to
    // another list. Take gives null when a hook destroyed this same object and the nested call
    // already parked it.
    SiblingList& from = object->parent_ ? object->parent_->children_ : object->scene_->roots_;
    // The memory stays until the end of the frame: the caller may be one of the destroyed components.
    if (std::unique_ptr<GameObject> taken = from.Take(*object)) graveyard_.push_back(std::move(taken));
}

// Every root goes, those that destroy hooks create or destroy on the way included. The scene stops
// being live first, so an object a hook creates in it never wakes and is simply destroyed with it.
void World::DestroyAll(Scene& scene) {
    scene.live_ = false;
    SiblingList& roots = scene.roots_;
    // Back to front so that destruction reads as the reverse of creation.
    while (GameObject* last = roots.Last()) {
        Destroy(last);
        // Destroy returns at once for a root that is already dead and leaves it in the list;
        // taking it out here keeps the loop from running forever.
        if (roots.Last() == last) graveyard_.push_back(roots.Take(*last));
    }
}

// Moves the object's whole tree to the survivors' scene, which scene loads do not tear down.
void World::DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->IsAlive() || object->scene_ == survivors_.get()) return;
    // Only a root can be taken from the scene's list below, so a child is detached first.
    if (object->parent_) object->SetParent(nullptr);
    std::unique_ptr<GameObject> moved = object->scene_->roots_.Take(*object);
    if (!moved) return;
    moved->SetSceneRecursive(survivors_.get());
    survivors_->roots_.Add(std::move(moved));
}

// The first request for a type scans all components; after that OnComponentAdded extends the list
// and Compact prunes it. Until compaction it can still hold destroyed components, so readers must
// check IsAlive().
const std::vector<Component*>& World::Kept(std::type_index type, IsA isA) {
    for (const KeptList& list : kept_)
        if (list.Type == type) return list.Items;
    KeptList& list = kept_.emplace_back(KeptList{type, isA, {}});
    for (Component* c : components_)
        if (c && isA(*c)) list.Items.push_back(c);
    return list.Items;
}

// Parents come before their children, and the active scene before the survivors. Inactive objects
// are visited too. The children of an object destroyed by its own visit are dead as well and are
// skipped.
void World::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    // Index walks that skip holes: a visit may destroy what it is shown.
    std::function<void(const SiblingList&)> walkList;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (!o.IsAlive()) return;
        visit(o);
        walkList(o.children_);
    };
    walkList = [&](const SiblingList& list) {
        for (size_t i = 0; i < list.SlotCount(); ++i)
            if (GameObject* o = list.SlotAt(i)) walk(*o);
    };
    if (active_) walkList(active_->roots_);
    walkList(survivors_->roots_);
}

// ---- Lifecycle ----

void World::OnActivationChanged(GameObject& object) {
    // Switch-offs are dealt with before anything wakes. Routines stop on each living component,
    // but systems hear only about those that had woken.
    std::vector<GameObject*> on, off;
    object.RefreshActiveInHierarchy(on, off);
    for (GameObject* o : off) {
        // Index loop: a system told of the switch-off must not change the list, but an earlier
        // notification may have destroyed the object.
        for (size_t i = 0; i < o->components_.size() && o->IsAlive(); ++i) {
            Component& c = *o->components_[i];
            if (!c.IsAlive()) continue;
            routines_.StopAll(c);
            if (c.awoken_) OnComponentSwitchedOff(c);
        }
    }
    AwakeObjects(on);
}

void World::OnComponentSwitchedOff(Component& component) {
    for (FrameSystem* s : systems_)
        s->OnSwitchedOff(component);
}

// Remembers the position for DestroyTree to blank, and joins only the step lists its type has a
// body for.
void World::OnComponentAdded(Component& component) {
    component.worldIndex_ = components_.size();
    components_.push_back(&component);
    const TypeDesc& type = component.Type();
    if (type.HasFixedUpdate) fixedUpdaters_.push_back(&component);
    if (type.HasUpdate) updaters_.push_back(&component);
    if (type.HasLateUpdate) lateUpdaters_.push_back(&component);
    // Only lists already asked for need the newcomer; one made later finds it by scanning
    // components_.
    for (KeptList& list : kept_)
        if (list.Matches(component)) list.Items.push_back(&component);
    // On an active object Awake runs before this returns; otherwise it waits for activation.
    if (component.Owner().ActiveInHierarchy()) AwakeObjects({&component.Owner()});
}

void World::AwakeObjects(const std::vector<GameObject*>& objects) {
    for (GameObject* o : objects) {
        // Index loop: an Awake may add components to its own object.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            // Checked before every component, because an earlier Awake may have destroyed or
            // switched off the object.
            if (!o->IsAlive() || !o->ActiveInHierarchy()) break;
            Component& c = *o->components_[i];
            if (c.awoken_ || !c.IsAlive()) continue;
            // Set before the call, so a nested pass started from inside Awake does not wake the
            // component twice. The enabled flag is not looked at here: a disabled component still
            // wakes and only its Start waits.
            c.awoken_ = true;
            pendingStarts_.push_back(&c);
            Call(c, &Component::Awake, "Awake");
        }
    }
}

// An exception ends only this one call; it is logged with the step, type and object path, and the
// frame goes on.
void World::Call(Component& c, void (Component::*step)(), const char* what) {
    try {
        (c.*step)();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " of " + c.Type().Name + " on " + c.Owner().Path() +
                   " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " of " + c.Type().Name + " on " + c.Owner().Path() +
                   " failed: an unknown error");
    }
}

// ---- The frame's steps ----

void World::ReadInput() {
    Input::BeginFrame();
    for (FrameSystem* s : systems_)
        s->OnInput();
}

void World::RunStarts() {
    if (pendingStarts_.empty()) return;
    // Components that wake during these Starts get theirs next frame.
    std::vector<Component*> due;
    due.swap(pendingStarts_);
    for (Component* c : due) {
        if (!c->IsAlive()) continue;
        if (!c->IsActiveAndEnabled()) {
            // A component that is inactive or disabled stays queued and is tried again each frame
            // until it can start.
            pendingStarts_.push_back(c);
            continue;
        }
        // Set before Start, so the component receives updates from this frame on, even if its
        // Start throws.
        c->started_ = true;
        Call(*c, &Component::Start, "Start");
    }
}

// Turns uneven frame times into equal steps and carries the rest over. With a step of 0.02, a
// frame of 0.05 runs two steps and leaves 0.01; another 0.05 makes 0.06 and runs three.
void World::RunPhysicsSteps() {
    double step = clock_.FixedStep();
    physicsAccumulator_ += clock_.GameStep();
    // The small tolerance keeps rounding from delaying a step that is due when the sum lands a
    // hair under the step length.
    while (physicsAccumulator_ + 1e-12 >= step) {
        physicsAccumulator_ -= step;
        // The count is fixed per step, so a component added by a FixedUpdate waits at least until
        // the next step. Systems move on only after all FixedUpdates of that step.
        const size_t count = fixedUpdaters_.size();
        for (size_t i = 0; i < count; ++i) {
            Component* c = fixedUpdaters_[i];
            if (c->started_ && c->IsAlive() && c->IsActiveAndEnabled())
                Call(*c, &Component::FixedUpdate, "FixedUpdate");
        }
        for (FrameSystem* s : systems_)
            s->OnFixedStep(step);
    }
}

void World::RunUpdates() {
    CallEveryRunning(updaters_, &Component::Update, "Update");
}

// Runs between Update and LateUpdate, so LateUpdate sees what this frame's routines changed.
void World::ResumeRoutines() {
    routines_.ResumeDue(clock_.GameTime());
}

void World::RunLateUpdates() {
    CallEveryRunning(lateUpdaters_, &Component::LateUpdate, "LateUpdate");
}

// Components added during the walk wait for the next frame; destroyed ones stay until compaction.
void World::CallEveryRunning(const std::vector<Component*>& due, void (Component::*step)(),
                             const char* what) {
    const size_t count = due.size();
    // Goes by index because a step may add components, and growing the vector would invalidate
    // iterators.
    for (size_t i = 0; i < count; ++i) {
        Component* c = due[i];
        if (c->started_ && c->enabled_ && c->IsAlive() && c->owner_->activeInHierarchy_) Call(*c, step, what);
    }
}

void World::Render() {
    for (FrameSystem* s : systems_)
        s->OnRender();
}

void World::CommitStore() {
    store_->Commit();
}

// Compaction reads the destroyed components, so their memory goes only after it.
void World::FreeDestroyed() {
    Compact();
    graveyard_.clear();
}

// Does nothing unless a component was destroyed since the last compaction.
void World::Compact() {
    if (!needsCompaction_) return;
    std::erase(components_, nullptr);
    // Erasing shifts positions: in [A, null, B], B moves from 2 to 1. A stale index would make its
    // later destruction blank the wrong slot.
    for (size_t i = 0; i < components_.size(); ++i)
        components_[i]->worldIndex_ = i;
    // These lists still point at destroyed components, since DestroyTree blanks only components_;
    // reading IsAlive() needs their memory to be there.
    for (auto* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_})
        std::erase_if(*list, [](Component* c) { return !c->IsAlive(); });
    std::erase_if(pendingStarts_, [](Component* c) { return !c->IsAlive(); });
    for (KeptList& list : kept_)
        std::erase_if(list.Items, [](Component* c) { return !c->IsAlive(); });
    needsCompaction_ = false;
}

// One frame, in this order; each step is one of the functions above.
void World::Frame(double realStep) {
    clock_.BeginFrame(realStep);
    ReadInput();
    RunStarts();
    RunPhysicsSteps();
    RunUpdates();
    ResumeRoutines();
    RunLateUpdates();
    Render();
    CommitStore();
    // Loads after all game steps, when no component is in the middle of a call and the old scene's
    // memory can go.
    LoadRequestedScene();
    FreeDestroyed();
}

// Also called by the destructor, so it must cope with having run before: the active scene may be
// null and the lists empty.
void World::Shutdown() {
    // A survivor's destroy hook may still put an object into the active scene: go round until both
    // are empty (neither is live any more, so nothing new wakes).
    do {
        if (active_) DestroyAll(*active_);
        DestroyAll(*survivors_);
    } while (active_ && !active_->roots_.Empty());
    // Live again, so the world can take survivors after a shutdown just as after construction.
    survivors_->live_ = true;
    routines_.Clear();
    // No compaction is needed first, because the component lists are emptied whole below without
    // being read.
    graveyard_.clear();
    active_.reset();
    components_.clear();
    fixedUpdaters_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    pendingStarts_.clear();
    kept_.clear();
    pendingLoad_.reset();
    // Systems are told once all objects are gone, and before the last commit to the store.
    for (FrameSystem* s : systems_)
        s->OnShutdown();
    if (store_->IsOpen()) store_->Commit();
}

// Shorthands for game code that act on the current world and throw when none is running, even when
// the object passed is null.
GameObject* Instantiate(const SceneTemplate& tmpl, GameObject* parent) {
    return World::Current().Instantiate(tmpl, parent);
}

void Destroy(GameObject* object) {
    World::Current().Destroy(object);
}

void DontDestroyOnLoad(GameObject* object) {
    World::Current().DontDestroyOnLoad(object);
}

}  // namespace engine
