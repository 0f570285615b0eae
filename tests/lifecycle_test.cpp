/*
 * Pins down the order of the engine's object lifecycle by running small worlds and comparing what
 * happened. Probe components and frame systems write lines to one shared journal as their steps
 * run. Tests build objects in code or from scene files written on the spot, advance the world by
 * chosen time steps, and then compare the journal or count its lines. Static hooks on the probe
 * let a test act from inside Awake, Update or OnDestroy. Journal, hooks and log outlive a single
 * world, so the fixture clears them before a test begins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/frame_system.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/routine/routine.h"
#include "engine/store/settings_store.h"
#include "engine/time/clock.h"
#include "tests/case_names.h"
#include "tests/scene_test_files.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Ref;
using engine::Routine;
using engine::Scene;
using engine::TypeInfo;
using engine::World;

// Real seconds of one frame at 60 frames a second. This is shorter than the fixed step of 0.02 s
// that the FixedSteps rows imply, so some frames run no fixed step at all.
constexpr double kFrame = 1.0 / 60;

// One list for the whole process, built on first use, so components can write to it without
// knowing the fixture. Lines stay until someone clears them.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void Note(std::string line) {
    Journal().push_back(std::move(line));
}

// The journal lines that start with `prefix`, in order.
std::vector<std::string> Notes(const std::string& prefix) {
    // The length of the prefix decides what is seen: "Awake " leaves out the "Awoke" lines, while
    // "Aw" takes both and so shows which wakes are nested in which.
    std::vector<std::string> found;
    for (const std::string& line : Journal())
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

// Compares whole lines, so "Update P" counts neither "LateUpdate P" nor "Update Parent".
int CountNotes(const std::string& line) {
    return static_cast<int>(std::count(Journal().begin(), Journal().end(), line));
}

// Writes every lifecycle step it receives to the journal under its object's name. Tests give it
// extra behaviour through the static hooks, which are cleared before every test.
class LifeProbe : public Component {
public:
    // Object that this probe switches on from its own Awake. It is set from a scene file, as in
    // "SwitchOn": "/Later", and does nothing when unset.
    Ref<GameObject> SwitchOn;

    // The hooks are shared by all probes, derived ones included, so a hook meant for one object
    // has to check the owner's name itself.
    static inline std::function<void(LifeProbe&)> AwakeHook;
    static inline std::function<void(LifeProbe&)> UpdateHook;
    static inline std::function<void(LifeProbe&)> DestroyHook;

    // Writes one line on entry and one on exit. Whatever wakes inside this call lands between the
    // two, which is how the tests tell a wake that happens at once from one that is put off.
    void Awake() override {
        Note("Awake " + Owner().Name);
        if (SwitchOn) SwitchOn->SetActive(true);
        if (AwakeHook) AwakeHook(*this);
        Note("Awoke " + Owner().Name);
    }
    void Start() override { Note("Start " + Owner().Name); }
    void FixedUpdate() override { Note("FixedUpdate " + Owner().Name); }
    void Update() override {
        Note("Update " + Owner().Name);
        if (UpdateHook) UpdateHook(*this);
    }
    void LateUpdate() override { Note("LateUpdate " + Owner().Name); }
    void OnDestroy() override {
        Note("OnDestroy " + Owner().Name);
        if (DestroyHook) DestroyHook(*this);
    }

    // Reached by name through a CallBinding; the text "boom" must turn up at the end of the logged
    // line.
    void Explode() { throw std::runtime_error("boom"); }

    static void Describe(TypeInfo<LifeProbe>& t) {
        // These strings are what data refers to: "SwitchOn" is a key in a scene file and "Explode"
        // a binding's Method. Renaming one here breaks the tests that use it.
        t.Field("SwitchOn", &LifeProbe::SwitchOn).Method("Explode", &LifeProbe::Explode);
    }
};

// Keeps one copy across scene loads: a later copy finding the survivor removes its own object.
class LifeKeeper : public Component {
public:
    void Awake() override {
        // The search gives the first active component in creation order, so a later copy finds the
        // survivor and not itself. In the first load there is no earlier one, and the component
        // goes on to mark its object as kept.
        LifeKeeper* first = engine::FindObjectOfType<LifeKeeper>();
        if (first && first != this) {
            engine::Destroy(&Owner());
            // Without this return the copy just destroyed would also be marked to survive scene
            // loads.
            return;
        }
        engine::DontDestroyOnLoad(&Owner());
    }
    static void Describe(TypeInfo<LifeKeeper>&) {}
};

// A template's root: the reference into its own tree and the one to a scene object.
class LifeCrate : public Component {
public:
    Ref<GameObject> Lid;
    Ref<GameObject> Shelf;
    // Filled from a template's name in the scene file ("Self": "Crate"); the test makes its copies
    // from this field.
    engine::SceneTemplate Self;
    // Writes the path because both copies are named Crate. "/Shelf/Crate" also shows that the
    // parent was already set when Awake ran.
    void Awake() override { Note("Awake crate " + Owner().Path()); }
    static void Describe(TypeInfo<LifeCrate>& t) {
        t.Field("Lid", &LifeCrate::Lid).Field("Shelf", &LifeCrate::Shelf).Field("Self", &LifeCrate::Self);
    }
};

// Steps only through its base: the world must still call them.
class LifeProbeHeir : public LifeProbe {
public:
    static void Describe(TypeInfo<LifeProbeHeir>& t) { t.Base<LifeProbe>(); }
};

// No step of its own: the world never needs to visit it in a frame.
class LifeStill : public Component {
public:
    static void Describe(TypeInfo<LifeStill>&) {}
};

// Marks a delayed call and the moment its memory is freed, which no lifecycle hook shows.
class StepMarker : public Component {
public:
    // The name is copied while the owner is certain to be there, since the destructor must not
    // rely on the owner any more. A marker that never woke would write "Freed " with no name.
    void Awake() override { name_ = Owner().Name; }
    ~StepMarker() override { Note("Freed " + name_); }
    void Ring() { Note("Delayed call"); }
    static void Describe(TypeInfo<StepMarker>& t) { t.Method("Ring", &StepMarker::Ring); }

private:
    std::string name_;
};

// The registrations run as a static initialiser, before any test. The chain stops at the first one
// that returns false, and the check in SetUp then fails before a scene file can name a type that
// is not registered.
const bool registered = engine::RegisterComponent<LifeProbe>("LifeProbe") &&
                        engine::RegisterComponent<LifeProbeHeir>("LifeProbeHeir") &&
                        engine::RegisterComponent<LifeStill>("LifeStill") &&
                        engine::RegisterComponent<LifeKeeper>("LifeKeeper") &&
                        engine::RegisterComponent<LifeCrate>("LifeCrate") &&
                        engine::RegisterComponent<StepMarker>("StepMarker");

// Marks the frame steps that belong to platform systems, so the whole frame order can be read.
// Given the store, it also says at the unload whether this frame's changes are still waiting.
class StepRecorder final : public engine::FrameSystem {
public:
    // The store is optional. With none given, the unload line never carries the "before the
    // commit" suffix.
    explicit StepRecorder(const engine::SettingsStore* store = nullptr) : store_(store) {}
    void OnInput() override { Note("Input"); }
    void OnFixedStep(double) override { Note("PhysicsStep"); }
    void OnRender() override { Note("Render"); }
    void OnSceneUnloading(Scene& scene) override {
        // The store is asked at the moment of the unload. Only a waiting change adds text, so with
        // a store given a plain "Unloading Empty" means that nothing was left to commit.
        const bool pending = store_ && store_->HasPendingChanges();
        Note("Unloading " + scene.Name() + (pending ? " before the commit" : ""));
    }

private:
    const engine::SettingsStore* store_;
};

// The platform systems' steps, each saying whether this frame's store changes were still waiting
// for their commit when it ran.
class CommitAwareRecorder final : public engine::FrameSystem {
public:
    // Keeps a reference, so the store has to outlive the recorder.
    explicit CommitAwareRecorder(const engine::SettingsStore& store) : store_(store) {}
    void OnInput() override { Note("Input"); }
    void OnFixedStep(double) override { Note("PhysicsStep"); }
    void OnRender() override { Note("Render" + Commit()); }
    void OnSceneUnloading(Scene& scene) override { Note("Unloading " + scene.Name() + Commit()); }

private:
    // Asked anew for each line, so the render and the unload of one frame can give different
    // answers. That difference is what places the commit between them.
    std::string Commit() const {
        return store_.HasPendingChanges() ? " before the commit" : " after the commit";
    }
    const engine::SettingsStore& store_;
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test works with types
        // that failed to register.
        ASSERT_TRUE(registered);
        Journal().clear();
        LifeProbe::AwakeHook = nullptr;
        LifeProbe::UpdateHook = nullptr;
        LifeProbe::DestroyHook = nullptr;
        engine::Log::Clear();
        // Objects made in code need an active scene to live in. Build list entries count from 0,
        // so -1 matches none of them.
        world.ActivateScene(std::make_unique<Scene>("Empty", -1));
    }
    // Some hooks capture locals of the test by reference, and the world, a member of the fixture,
    // is destroyed only after this call. Clearing the hooks here keeps a late OnDestroy from
    // reaching locals that are gone.
    void TearDown() override {
        LifeProbe::AwakeHook = nullptr;
        LifeProbe::UpdateHook = nullptr;
        LifeProbe::DestroyHook = nullptr;
    }

    // The active flag is set before the probe is added. With active false the probe is therefore
    // not woken here; with active true it wakes inside AddComponent, provided that the parents are
    // active too.
    GameObject* Probed(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        GameObject* o = world.CreateObject(name, parent);
        o->SetActive(active);
        o->AddComponent<LifeProbe>();
        return o;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Frame(kFrame);
    }
    // The world's list can still hold components destroyed in the current frame, so its size alone
    // would count too many. Null entries and dead components are left out.
    int LiveComponents() const {
        return static_cast<int>(std::count_if(world.AllComponents().begin(), world.AllComponents().end(),
                                              [](const Component* c) { return c && c->IsAlive(); }));
    }
    template <class T>
    int Live() const {
        // The cast also accepts types derived from T, so Live<LifeProbe>() would count a
        // LifeProbeHeir as well.
        int n = 0;
        for (const Component* c : world.AllComponents())
            if (c && c->IsAlive() && dynamic_cast<const T*>(c)) ++n;
        return n;
    }

    World world;
    testing_support::SceneDir dir;
};

TEST_F(Lifecycle, SceneLoadAwakesInDocumentOrderParentsFirst) {
    const std::string file = dir.Write("order.json", R"({ "objects": [
        { "name": "A", "components": [ { "type": "LifeProbe" } ], "children": [
            { "name": "A1", "components": [ { "type": "LifeProbe" } ], "children": [
                { "name": "A11", "components": [ { "type": "LifeProbe" } ] } ] },
            { "name": "A2", "components": [ { "type": "LifeProbe" } ] } ] },
        { "name": "Off", "active": false, "components": [ { "type": "LifeProbe" } ], "children": [
            { "name": "UnderOff", "components": [ { "type": "LifeProbe" } ] } ] },
        { "name": "B", "components": [ { "type": "LifeProbe" }, { "type": "LifeProbe" } ] } ] })");
    world.LoadSceneNow(file);
    // The walk is depth first: A, A1, A11 and only then A2. UnderOff stays silent although its own
    // flag is on, because its parent is off. B carries two probes and so appears twice.
    EXPECT_EQ(Notes("Awake "), (std::vector<std::string>{"Awake A", "Awake A1", "Awake A11", "Awake A2",
                                                         "Awake B", "Awake B"}));
    // Loading wakes the objects but does not start them; Start comes with the first frame.
    EXPECT_TRUE(Notes("Start").empty());
    Frames(1);
    EXPECT_EQ(CountNotes("Start B"), 2);
    EXPECT_EQ(CountNotes("Start Off"), 0);
    EXPECT_EQ(CountNotes("Update UnderOff"), 0);
}

TEST_F(Lifecycle, SceneObjectsAreAllBuiltBeforeTheFirstAwake) {
    // The first object's Awake switches on an inactive object that comes later in the file.
    const std::string file = dir.Write("switch.json", R"({ "objects": [
        { "name": "First", "components": [ { "type": "LifeProbe", "SwitchOn": "/Later" } ] },
        { "name": "Later", "active": false, "components": [ { "type": "LifeProbe" } ] } ] })");
    world.LoadSceneNow(file);
    // Later's two lines lie between First's two. That is possible only if Later already existed
    // with its probe, and the path "/Later" was resolved, when First woke. Waking each object as
    // soon as it is built would break this.
    EXPECT_EQ(Notes("Aw"),
              (std::vector<std::string>{"Awake First", "Awake Later", "Awoke Later", "Awoke First"}));
}

TEST_F(Lifecycle, SwitchOnAwakesInsideTheCall) {
    GameObject* parent = Probed("Parent", nullptr, false);
    // The child's own flag is on from the start; only the parent holds it back. Setting the flag
    // again below therefore changes nothing, and the parent's switch wakes both.
    GameObject* child = Probed("Child", parent);
    EXPECT_TRUE(Notes("Awake").empty());

    child->SetActive(true);  // still under an inactive parent
    EXPECT_TRUE(Notes("Awake").empty());
    EXPECT_FALSE(child->ActiveInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(Notes("Awake "), (std::vector<std::string>{"Awake Parent", "Awake Child"}));
    EXPECT_TRUE(child->ActiveInHierarchy());

    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(CountNotes("Awake Parent"), 1) << "Awake runs once per component";
}

TEST_F(Lifecycle, ComponentSwitchedOnFromAnotherAwakeAwakesAtOnce) {
    GameObject* later = Probed("Later", nullptr, false);
    // The hook looks at the journal right after SetActive, while Switcher's Awake is still
    // running. A wake put off until later would write "not awake yet" instead of "seen awake".
    LifeProbe::AwakeHook = [later](LifeProbe& p) {
        if (p.Owner().Name == "Switcher") {
            later->SetActive(true);
            Note(later->GetComponent<LifeProbe>() && CountNotes("Awake Later") == 1 ? "seen awake"
                                                                                    : "not awake yet");
        }
    };
    Probed("Switcher");
    EXPECT_EQ(Notes("Aw"),
              (std::vector<std::string>{"Awake Switcher", "Awake Later", "Awoke Later", "Awoke Switcher"}));
    EXPECT_EQ(CountNotes("seen awake"), 1);
}

TEST_F(Lifecycle, AddComponentAwakesOnlyOnAnActiveObject) {
    GameObject* on = world.CreateObject("On");
    GameObject* off = world.CreateObject("Off");
    off->SetActive(false);
    on->AddComponent<LifeProbe>();
    EXPECT_EQ(Notes("Awake "), std::vector<std::string>{"Awake On"});
    // The probe is attached but sleeps; the SetActive below is what wakes it.
    off->AddComponent<LifeProbe>();
    EXPECT_EQ(CountNotes("Awake Off"), 0);
    off->SetActive(true);
    EXPECT_EQ(CountNotes("Awake Off"), 1);
}

TEST_F(Lifecycle, StartRunsOnceAtTheNextFrameBeforeTheFirstUpdate) {
    Probed("A");
    Probed("B");
    EXPECT_TRUE(Notes("Start").empty());
    Frames(3);
    EXPECT_EQ(CountNotes("Start A"), 1);
    EXPECT_EQ(CountNotes("Update A"), 3);
    // Making A and B wrote four lines, Awake and Awoke for each, so the first frame begins at
    // index 4. No FixedUpdate falls among the next four lines, because one frame of 1/60 s is
    // shorter than the fixed step of 0.02 s.
    std::vector<std::string> firstFrame(Journal().begin() + 4, Journal().begin() + 8);
    EXPECT_EQ(firstFrame, (std::vector<std::string>{"Start A", "Start B", "Update A", "Update B"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject* host = Probed("Host");
    GameObject* spawned = nullptr;
    LifeProbe::UpdateHook = [&](LifeProbe& p) {
        // The captured pointer doubles as the guard: once it is set, later updates return here and
        // no second object is made.
        if (p.Owner().Name != "Host" || spawned) return;
        spawned = world.CreateObject("Spawned");
        spawned->AddComponent<LifeProbe>();
    };
    Frames(1);
    EXPECT_EQ(CountNotes("Awake Spawned"), 1);
    EXPECT_EQ(CountNotes("Start Spawned"), 0);
    EXPECT_EQ(CountNotes("Update Spawned"), 0);
    EXPECT_EQ(CountNotes("LateUpdate Spawned"), 0) << "no late step before the first-frame step";
    Journal().clear();
    Frames(1);
    // After two frames 0.033 s have passed, so a fixed step is due in this frame as well. Start
    // being the very first line shows that it comes ahead of the fixed steps, not just ahead of
    // Update.
    EXPECT_EQ(Journal().front(), "Start Spawned");
    EXPECT_EQ(CountNotes("Update Spawned"), 1);
    EXPECT_TRUE(host->IsAlive());
}

TEST_F(Lifecycle, StepsDeclaredInABaseRunAndTypesWithoutStepsAreNotVisited) {
    const engine::TypeDesc& still = world.CreateObject("Still")->AddComponent<LifeStill>()->Type();
    // The type's description says which steps it has, so the world can tell without calling the
    // component.
    EXPECT_FALSE(still.HasFixedUpdate || still.HasUpdate || still.HasLateUpdate);
    world.CreateObject("Heir")->AddComponent<LifeProbeHeir>();
    Frames(2);
    EXPECT_EQ(CountNotes("Update Heir"), 2);
    EXPECT_EQ(CountNotes("LateUpdate Heir"), 2);
    // Two frames make 0.033 s, enough for one fixed step of 0.02 s. The check asks only for at
    // least one, since the exact count is the matter of the FixedSteps tests.
    EXPECT_GE(CountNotes("FixedUpdate Heir"), 1);
}

TEST_F(Lifecycle, InactiveObjectsGetNoStepsUntilActive) {
    GameObject* sleeper = Probed("Sleeper", nullptr, false);
    Frames(3);
    EXPECT_TRUE(Journal().empty());
    sleeper->SetActive(true);
    // The three frames spent asleep leave nothing behind: Awake runs inside SetActive, and Start
    // still waits for the next frame.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake Sleeper", "Awoke Sleeper"}));
    Frames(1);
    EXPECT_EQ(Notes("Start"), std::vector<std::string>{"Start Sleeper"});
}

TEST_F(Lifecycle, StartWaitsWhileAnAwokenObjectIsSwitchedOff) {
    GameObject* o = Probed("Flicker");
    // Awake has run but Start is still owed. The two frames spent switched off must not use it up
    // or drop it.
    o->SetActive(false);
    Frames(2);
    EXPECT_EQ(CountNotes("Start Flicker"), 0);
    o->SetActive(true);
    Frames(2);
    EXPECT_EQ(CountNotes("Start Flicker"), 1);
    EXPECT_EQ(CountNotes("Update Flicker"), 2);
}

TEST_F(Lifecycle, UpdatesRunOnlyWhileActiveAndEnabled) {
    GameObject* parent = world.CreateObject("Parent");
    GameObject* o = Probed("P", parent);
    auto* probe = o->GetComponent<LifeProbe>();
    struct Case {
        const char* what;
        std::function<void()> change;
        int updates;
    };
    // The cases share one object and build on each other: a row that switches something off is
    // followed by the row that switches it back on. Changing the order of the rows changes the
    // expected counts.
    const std::vector<Case> cases = {
        {"on", [] {}, 1},
        {"component disabled", [&] { probe->SetEnabled(false); }, 0},
        {"enabled again", [&] { probe->SetEnabled(true); }, 1},
        {"object off", [&] { o->SetActive(false); }, 0},
        {"object on", [&] { o->SetActive(true); }, 1},
        {"parent off", [&] { parent->SetActive(false); }, 0},
        {"parent on", [&] { parent->SetActive(true); }, 1},
    };
    for (const Case& c : cases) {
        // The change comes before the clearing, so the counts below hold only lines written by the
        // frame itself.
        c.change();
        Journal().clear();
        Frames(1);
        EXPECT_EQ(CountNotes("Update P"), c.updates) << c.what;
        EXPECT_EQ(CountNotes("LateUpdate P"), c.updates) << c.what;
    }
}

TEST_F(Lifecycle, FrameRunsItsStepsInOrder) {
    StepRecorder recorder;
    world.AddSystem(&recorder);
    GameObject* o = Probed("P");
    auto* probe = o->GetComponent<LifeProbe>();
    auto marker = [](LifeProbe*) -> Routine {
        for (;;) {
            co_await engine::NextFrame{};
            Note("Routine");
        }
    };
    // The routine is started before the journal is cleared, and its wait ends in the frame under
    // test. Its line is expected after Update and before LateUpdate.
    probe->StartRoutine(marker(probe), "marker");
    Journal().clear();
    // A step of 0.02 s makes exactly one fixed step fall due in this first frame; with kFrame
    // there would be none, and FixedUpdate and PhysicsStep would be missing from the list.
    world.Frame(0.02);
    // The recorder is a local while the world lives on in the fixture, so it has to be taken out
    // before the test returns.
    world.RemoveSystem(&recorder);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Input", "Start P", "FixedUpdate P", "PhysicsStep",
                                                   "Update P", "Routine", "LateUpdate P", "Render"}));
}

// Every step of one frame, each seen by what it does: the commit between the render and the scene
// load, the load freeing the old scene's objects, and an object destroyed by the new scene's Awake
// freed last.
TEST_F(Lifecycle, FrameRunsEveryStepInOrderCommitLoadAndFreeingIncluded) {
    world.Store().OpenInMemory();
    CommitAwareRecorder recorder(world.Store());
    world.AddSystem(&recorder);
    world.SetBuildList(
        {{"Next",
          dir.Write("next.json",
                    R"({ "objects": [ { "name": "New", "components": [ { "type": "LifeProbe" } ] } ] })")}});
    GameObject* spare = world.CreateObject("Spare");
    spare->AddComponent<StepMarker>();
    // Spare must outlive the unloading of the old scene. Only then does its "Freed" line come from
    // the Destroy in New's Awake and not from the scene load.
    world.DontDestroyOnLoad(spare);
    GameObject* o = Probed("P");
    // A delay of 0 does not mean at once: the call is expected inside the frame, after the routine
    // and before LateUpdate.
    o->AddComponent<StepMarker>()->Invoke("Ring", 0);
    auto marker = [](LifeProbe*) -> Routine {
        co_await engine::NextFrame{};
        Note("Routine");
    };
    auto* probe = o->GetComponent<LifeProbe>();
    probe->StartRoutine(marker(probe), "marker");
    // One Update makes both a store change and a scene request. The render then still sees the
    // change waiting and the unload no longer does, so the commit lies between the two.
    LifeProbe::UpdateHook = [&](LifeProbe&) {
        world.Store().SetInt("Saved", 1);
        world.LoadScene("Next");
    };
    // Runs during the load at the end of the frame. The object is destroyed here but its memory
    // goes last, which makes "Freed Spare" the final line, after "Awoke New".
    LifeProbe::AwakeHook = [&](LifeProbe& p) {
        if (p.Owner().Name == "New") world.Destroy(spare);
    };
    Journal().clear();
    world.Frame(0.02);
    world.RemoveSystem(&recorder);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"Input", "Start P", "FixedUpdate P", "PhysicsStep", "Update P",
                                        "Routine", "Delayed call", "LateUpdate P", "Render before the commit",
                                        "Unloading Empty after the commit", "OnDestroy P", "Freed P",
                                        "Awake New", "Awoke New", "Freed Spare"}));
    EXPECT_EQ(world.Store().GetInt("Saved"), 1);
    EXPECT_EQ(world.ActiveScene()->Name(), "Next");
}

// One row: this many frames of realStep seconds, at the given time scale, must bring this many
// fixed steps.
struct FixedCase {
    double realStep;
    float scale;
    int frames;
    int steps;
};

class FixedSteps : public Lifecycle, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedSteps, FollowGameTime) {
    const FixedCase& c = GetParam();
    Probed("P");
    world.GetClock().SetTimeScale(c.scale);
    for (int i = 0; i < c.frames; ++i)
        world.Frame(c.realStep);
    EXPECT_EQ(CountNotes("FixedUpdate P"), c.steps);
}

// The expected count is frames * realStep * scale / 0.02. Sixty frames of 1/60 s make 1 s and so
// 50 steps, and scale 0 gives none. Two frames of 0.05 s make 5 steps, though one frame alone is
// worth 2.5. One frame of 0.01 s gives no step, but the time is carried over and the second frame
// completes one.
INSTANTIATE_TEST_SUITE_P(Lifecycle, FixedSteps,
                         ::testing::Values(FixedCase{kFrame, 1, 60, 50}, FixedCase{kFrame, 0.5f, 120, 50},
                                           FixedCase{kFrame, 0, 60, 0}, FixedCase{0.05, 1, 2, 5},
                                           FixedCase{0.1, 0.2f, 10, 10}, FixedCase{kFrame, 2, 30, 50},
                                           FixedCase{0.01, 1, 1, 0}, FixedCase{0.01, 1, 2, 1}),
                         [](const auto& info) {
                             // GoogleTest wants names that are unique and made of letters, digits
                             // and underscores. All three inputs go into the text, and CaseName
                             // turns its spaces and dots into a usable name.
                             const FixedCase& c = info.param;
                             std::ostringstream what;
                             what << "step " << c.realStep << " s scale " << c.scale << " " << c.frames
                                  << " frames";
                             return testing_support::CaseName(what.str());
                         });

TEST_F(Lifecycle, DestroyTakesChildrenComponentsAndRoutinesAtOnce) {
    GameObject* root = Probed("Root");
    GameObject* child = Probed("Child", root);
    GameObject* grandchild = Probed("Grandchild", child);
    Frames(1);
    auto* childProbe = child->GetComponent<LifeProbe>();
    int resumed = 0;
    // The counter comes in as a parameter because a coroutine copies its parameters into its own
    // frame. A capture would stay in the lambda object, which the routine may outlive.
    auto loop = [](int* counter) -> Routine {
        for (;;) {
            co_await engine::NextFrame{};
            ++*counter;
        }
    };
    childProbe->StartRoutine(loop(&resumed), "loop");
    Ref<GameObject> childRef = child;
    Ref<GameObject> grandchildRef = grandchild;
    Ref<LifeProbe> probeRef = childProbe;
    Journal().clear();

    world.Destroy(root);
    std::vector<std::string> destroyed = Notes("OnDestroy");
    // Sorted, so the test fixes who is destroyed but not in which order the tree is taken down.
    std::sort(destroyed.begin(), destroyed.end());
    EXPECT_EQ(destroyed,
              (std::vector<std::string>{"OnDestroy Child", "OnDestroy Grandchild", "OnDestroy Root"}));
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(grandchildRef);
    EXPECT_FALSE(probeRef);
    // A Ref to a destroyed object tests false and throws when it is used, while a raw pointer
    // gives no such warning.
    EXPECT_THROW((void)probeRef->Enabled(), engine::MissingReference);
    EXPECT_EQ(world.ActiveScene()->FindRoot("Root"), nullptr);
    // This reads a destroyed component through a raw pointer, which works only until the frame
    // ends and the memory is freed. It has to stay ahead of the Frames call below.
    EXPECT_EQ(childProbe->RunningRoutines("loop"), 0);

    Frames(2);
    // No frame ran between StartRoutine and Destroy, so a single resume here would mean that the
    // routine outlived its component.
    EXPECT_EQ(resumed, 0);
    EXPECT_TRUE(Notes("Update").empty());
    EXPECT_EQ(LiveComponents(), 0);
}

// Names of the object's children as a reader sees them.
std::vector<std::string> ChildNames(const GameObject& o) {
    std::vector<std::string> names;
    for (const auto& child : o.Children())
        names.push_back(child->Name);
    return names;
}

TEST_F(Lifecycle, DestroyedAndMovedSiblingsLeaveTheOthersInOrder) {
    GameObject* parent = Probed("Parent");
    std::vector<GameObject*> kids;
    for (const char* name : {"C0", "C1", "C2", "C3", "C4", "C5"})
        kids.push_back(Probed(name, parent));
    world.Destroy(kids[1]);
    world.Destroy(kids[4]);
    // Moving a child out has to close the gap just as destroying one does; C2 becomes a root of
    // the scene.
    kids[2]->SetParent(nullptr);
    EXPECT_EQ(ChildNames(*parent), (std::vector<std::string>{"C0", "C3", "C5"}));
    EXPECT_EQ(parent->ChildCount(), 3u);
    // Indices count only the children still there: with C0, C3 and C5 left, index 1 is C3.
    EXPECT_EQ(parent->GetChild(1), kids[3]);
    EXPECT_EQ(parent->FindChild("C1"), nullptr);
    Probed("C6", parent);
    // A child that comes back joins at the end, behind C6, and does not return to its old place.
    kids[2]->SetParent(parent);
    world.Destroy(kids[0]);
    EXPECT_EQ(ChildNames(*parent), (std::vector<std::string>{"C3", "C5", "C6", "C2"}));
    // Parent alone is left, so C2 is no longer listed as a root after its return.
    ASSERT_EQ(world.ActiveScene()->Roots().size(), 1u);
    Frames(1);
    // The same removal once more, now after a frame has freed the objects destroyed above, in case
    // the remaining children had kept stale positions.
    world.Destroy(kids[5]);
    EXPECT_EQ(ChildNames(*parent), (std::vector<std::string>{"C3", "C6", "C2"}));
    EXPECT_EQ(world.ActiveScene()->FindPath("/Parent/C2"), kids[2]);
}

// A destroy hook that takes out a later sibling, and reads the list while its parent's teardown
// walks it: every object is destroyed once and nothing stays registered.
TEST_F(Lifecycle, ADestroyHookMayDestroyALaterSiblingDuringTheTeardown) {
    GameObject* parent = Probed("Parent");
    for (const char* name : {"A", "B", "C", "D"})
        Probed(name, parent);
    Frames(1);
    // Runs while Parent's children are being taken down. A comes first, so C is still to come when
    // it is destroyed from here, and the walk must neither skip D nor visit C twice.
    LifeProbe::DestroyHook = [&](LifeProbe& p) {
        if (p.Owner().Name != "A") return;
        world.Destroy(parent->FindChild("C"));
        Note("children " + std::to_string(parent->ChildCount()));
    };
    world.Destroy(parent);
    LifeProbe::DestroyHook = nullptr;
    for (const char* name : {"Parent", "A", "B", "C", "D"})
        EXPECT_EQ(CountNotes(std::string("OnDestroy ") + name), 1) << name;
    // Four children less C: A still counts while its own hook is running, and so do B and D.
    EXPECT_EQ(CountNotes("children 3"), 1);
    Frames(1);
    EXPECT_EQ(LiveComponents(), 0);
    // Stricter than the line before it, which passes over dead entries: after the frame the list
    // itself must be empty.
    EXPECT_TRUE(world.AllComponents().empty());
}

TEST_F(Lifecycle, ComponentMayDestroyItsOwnObjectFromUpdate) {
    Probed("Doomed");
    Probed("Bystander");
    LifeProbe::UpdateHook = [](LifeProbe& p) {
        if (p.Owner().Name != "Doomed") return;
        engine::Destroy(&p.Owner());
        // The memory is still there for the rest of this step.
        Note("after destroy " + p.Owner().Name + (p.IsAlive() ? " alive" : " gone"));
    };
    Frames(1);
    EXPECT_EQ(CountNotes("after destroy Doomed gone"), 1);
    EXPECT_EQ(CountNotes("OnDestroy Doomed"), 1);
    EXPECT_EQ(CountNotes("LateUpdate Doomed"), 0);
    EXPECT_EQ(CountNotes("Update Bystander"), 1);
    EXPECT_EQ(CountNotes("LateUpdate Bystander"), 1);
    Frames(1);
    // The journal was not cleared, so these counts cover both frames: Doomed stays at its single
    // update while Bystander goes on to two.
    EXPECT_EQ(CountNotes("Update Doomed"), 1);
    EXPECT_EQ(CountNotes("Update Bystander"), 2);
}

TEST_F(Lifecycle, FindObjectOfTypeReturnsTheFirstActiveOne) {
    GameObject* off = Probed("Off", nullptr, false);
    GameObject* first = Probed("First");
    GameObject* second = Probed("Second");
    // Off was made first but is skipped while inactive. Once it is switched on it comes before
    // First again, so creation order decides and not the order of switching on.
    EXPECT_EQ(world.FindObjectOfType<LifeProbe>(), first->GetComponent<LifeProbe>());
    off->SetActive(true);
    EXPECT_EQ(world.FindObjectOfType<LifeProbe>(), off->GetComponent<LifeProbe>());
    world.Destroy(off);
    first->SetActive(false);
    EXPECT_EQ(world.FindObjectOfType<LifeProbe>(), second->GetComponent<LifeProbe>());
    world.Destroy(second);
    EXPECT_EQ(world.FindObjectOfType<LifeProbe>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<LifeKeeper>(), nullptr);
}

// The list is gathered when first asked for and kept from then on: components made later (on an
// object switched off too, and of a type derived from the one asked for) join it in creation order,
// and a destroyed one is no longer alive in it, then gone once the frame ends.
TEST_F(Lifecycle, ComponentsOfATypeAreKeptInCreationOrder) {
    GameObject* early = Probed("Early");
    world.CreateObject("Plain")->AddComponent<LifeStill>();
    // The list is asked for before Off and Heir exist and is held by reference. Finding them in it
    // below shows that the kept list grows without being asked for again.
    const std::vector<Component*>& probes = world.ComponentsOf<LifeProbe>();
    GameObject* off = Probed("Off", nullptr, false);
    GameObject* heir = world.CreateObject("Heir");
    heir->AddComponent<LifeProbeHeir>();
    const std::vector<Component*> expected = {
        early->GetComponent<LifeProbe>(), off->GetComponent<LifeProbe>(), heir->GetComponent<LifeProbe>()};
    EXPECT_EQ(probes, expected);
    EXPECT_EQ(&world.ComponentsOf<LifeProbe>(), &probes) << "one list per type, kept";
    (void)world.ComponentsOf<LifeStill>();
    EXPECT_EQ(world.ComponentsOf<LifeProbe>(), expected) << "asking for another type leaves this one";

    world.Destroy(off);
    ASSERT_EQ(probes.size(), 3u);
    EXPECT_FALSE(probes[1]->IsAlive()) << "destroyed this frame: still listed, no longer alive";
    Frames(1);
    EXPECT_EQ(probes, (std::vector<Component*>{expected[0], expected[2]}));
}

TEST_F(Lifecycle, SurvivorsAreKeptAcrossSceneLoads) {
    const std::string a = dir.Write("a.json", R"({ "objects": [
        { "name": "Keeper", "components": [ { "type": "LifeProbe" } ],
          "children": [ { "name": "KeeperChild", "components": [ { "type": "LifeProbe" } ] } ] },
        { "name": "Other", "components": [ { "type": "LifeProbe" } ] } ] })");
    const std::string b = dir.Write(
        "b.json", R"({ "objects": [ { "name": "InB", "components": [ { "type": "LifeProbe" } ] } ] })");
    world.SetBuildList({{"A", a}, {"B", b}});
    world.LoadSceneNow("A");
    Ref<GameObject> keeper = world.ActiveScene()->FindRoot("Keeper");
    Ref<GameObject> other = world.ActiveScene()->FindRoot("Other");
    // Only the root is marked; its child is expected to survive with it.
    world.DontDestroyOnLoad(keeper.Get());
    Frames(1);
    Journal().clear();

    // This only files the request. The load itself happens at the end of the next frame, so the
    // checks need the Frames call first.
    world.LoadScene("B");
    Frames(1);
    EXPECT_EQ(world.ActiveScene()->Name(), "B");
    // The lines below go through this reference, so the test stops here if the keeper is gone.
    ASSERT_TRUE(keeper);
    EXPECT_TRUE(keeper->ActiveInHierarchy());
    EXPECT_EQ(keeper->ChildCount(), 1u);
    EXPECT_FALSE(other);
    EXPECT_EQ(CountNotes("OnDestroy Other"), 1);
    EXPECT_EQ(CountNotes("OnDestroy Keeper"), 0);
    EXPECT_EQ(CountNotes("Awake Keeper"), 0) << "a survivor does not wake again";
    EXPECT_EQ(CountNotes("Awake InB"), 1);
    Journal().clear();
    Frames(1);
    EXPECT_EQ(CountNotes("Update Keeper"), 1);
    EXPECT_EQ(CountNotes("Update KeeperChild"), 1);
    EXPECT_EQ(CountNotes("Update InB"), 1);

    // Index 0 is A, whose file brings a second Keeper. LifeProbe does not look for duplicates as
    // LifeKeeper does, so both Keepers stay, one among the survivors and one in the scene.
    world.LoadScene(0);
    Frames(1);
    EXPECT_EQ(world.ActiveScene()->Name(), "A");
    EXPECT_EQ(world.Survivors().Roots().size(), 1u);
    EXPECT_EQ(Live<LifeProbe>(), 2 + 3)
        << "the survivor and its child, and the new scene's Keeper, its child and Other";
}

TEST_F(Lifecycle, SelfDestroyingDuplicateLeavesOneSurvivor) {
    const std::string file = dir.Write("menu.json", R"({ "objects": [
        { "name": "Music", "components": [ { "type": "LifeKeeper" }, { "type": "LifeProbe" } ] },
        { "name": "Panel", "components": [ { "type": "LifeProbe" } ] } ] })");
    world.SetBuildList({{"Menu", file}});
    world.LoadSceneNow("Menu");
    Ref<LifeKeeper> original = world.FindObjectOfType<LifeKeeper>();
    ASSERT_TRUE(original);
    // Each load brings a new Music object that finds the survivor and destroys itself. Repeating
    // it would show copies piling up.
    for (int load = 0; load < 3; ++load) {
        world.LoadScene("Menu");
        // The first frame carries out the load at its end and the second runs with the new scene.
        Frames(2);
        EXPECT_EQ(Live<LifeKeeper>(), 1) << "after load " << load;
    }
    EXPECT_TRUE(original);
    EXPECT_EQ(world.FindObjectOfType<LifeKeeper>(), original.Get());
    EXPECT_EQ(world.Survivors().Roots().size(), 1u);
    // Panel proves that the scene really was loaded. Music is missing from it because the new copy
    // removed itself and the original lives among the survivors.
    EXPECT_NE(world.ActiveScene()->FindRoot("Panel"), nullptr);
    EXPECT_EQ(world.ActiveScene()->FindRoot("Music"), nullptr);
}

TEST_F(Lifecycle, TemplateCopiesWakeAndReferToThemselves) {
    const std::string file = dir.Write("crates.json", R"({
        "objects": [ { "name": "Shelf" },
                     { "name": "Holder", "components": [ { "type": "LifeCrate", "Self": "Crate",
                                                           "Lid": null, "Shelf": "/Shelf" } ] } ],
        "templates": { "Crate": { "name": "Crate", "position": [1, 2, 3],
            "components": [ { "type": "LifeCrate", "Lid": "/Crate/Lid", "Shelf": "/Shelf" } ],
            "children": [ { "name": "Lid", "components": [ { "type": "LifeProbe" } ] } ] } } })");
    world.LoadSceneNow(file);
    // A reference into Holder's component, so it can be used only while that component lives; the
    // scene stays loaded throughout this test.
    const engine::SceneTemplate& tmpl =
        world.ActiveScene()->FindRoot("Holder")->GetComponent<LifeCrate>()->Self;
    ASSERT_TRUE(tmpl.IsSet());
    Journal().clear();

    GameObject* first = world.Instantiate(tmpl);
    GameObject* shelf = world.ActiveScene()->FindRoot("Shelf");
    // The second copy goes under Shelf, so its full path no longer begins with "/Crate" as written
    // in the template.
    GameObject* second = world.Instantiate(tmpl, shelf);
    EXPECT_EQ(Notes("Awake crate"),
              (std::vector<std::string>{"Awake crate /Crate", "Awake crate /Shelf/Crate"}));
    EXPECT_EQ(CountNotes("Awake Lid"), 2);
    for (GameObject* copy : {first, second}) {
        auto* crate = copy->GetComponent<LifeCrate>();
        ASSERT_NE(crate, nullptr);
        // "/Crate/Lid" has to lead to the lid of the same copy, even for the one at /Shelf/Crate.
        // "/Shelf" lies outside the template, so both copies must share that one object.
        EXPECT_EQ(crate->Lid.Get(), copy->FindChild("Lid")) << copy->Path();
        EXPECT_EQ(crate->Shelf.Get(), shelf) << copy->Path();
    }
    EXPECT_EQ(second->Parent(), shelf);
    EXPECT_EQ(first->LocalPosition, (engine::Vec3{1, 2, 3}));
    Frames(1);
    EXPECT_EQ(CountNotes("Start Lid"), 2);
}

TEST_F(Lifecycle, DetachKeepsTheWorldPose) {
    GameObject* parent = world.CreateObject("Parent");
    parent->LocalPosition = {10, 0, 0};
    parent->LocalRotation = engine::Quat::Euler({0, 90, 0});
    parent->LocalScale = {2, 2, 2};
    GameObject* child = world.CreateObject("Child", parent);
    child->LocalPosition = {1, 0, 0};
    child->LocalRotation = engine::Quat::Euler({30, 0, 0});
    const engine::Vec3 position = child->Position();
    const engine::Quat rotation = child->Rotation();
    // Adding the two positions alone would give (11, 0, 0). Scale 2 and the quarter turn about y
    // put the child 2 units from the parent along z, about 2.24 from that point. This guard makes
    // sure that the parent's rotation and scale matter in the test.
    ASSERT_GT((position - engine::Vec3{11, 0, 0}).Length(), 0.5f) << "the parent must move the child";

    child->SetParent(nullptr);
    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_EQ(world.ActiveScene()->FindRoot("Child"), child);
    EXPECT_EQ(parent->ChildCount(), 0u);
    EXPECT_NEAR((child->Position() - position).Length(), 0, 1e-4);
    const engine::Quat now = child->Rotation();
    // The dot product of two unit quaternions is 1 or -1 when they describe the same rotation,
    // since q and -q turn alike; hence the absolute value.
    EXPECT_NEAR(std::abs(now.x * rotation.x + now.y * rotation.y + now.z * rotation.z + now.w * rotation.w),
                1, 1e-5);

    // Going back under the parent must keep the world pose too, so the local values are worked out
    // anew from the turned and scaled parent.
    child->SetParent(parent);
    EXPECT_EQ(parent->GetChild(0), child);
    EXPECT_NEAR((child->Position() - position).Length(), 0, 1e-4);
}

TEST_F(Lifecycle, SceneLoadHappensAtTheEndOfTheFrame) {
    StepRecorder recorder(&world.Store());
    world.AddSystem(&recorder);
    world.Store().OpenInMemory();
    const std::string next = dir.Write(
        "next.json", R"({ "objects": [ { "name": "New", "components": [ { "type": "LifeProbe" } ] } ] })");
    world.SetBuildList({{"Next", next}});
    Probed("Old");
    Frames(30);
    // Thirty frames of 1/60 s since the fixture's scene became active.
    EXPECT_NEAR(engine::Time::TimeSinceLevelLoad(), 0.5, 1e-9);
    LifeProbe::UpdateHook = [&](LifeProbe& p) {
        if (p.Owner().Name != "Old") return;
        world.Store().SetInt("Saved", 1);
        world.LoadScene("Next");
    };
    // The new scene's first change waits for the next frame's commit: the load comes after it.
    LifeProbe::AwakeHook = [&](LifeProbe& p) {
        if (p.Owner().Name == "New") world.Store().SetInt("Loaded", 1);
    };
    Journal().clear();
    Frames(1);
    world.RemoveSystem(&recorder);
    // Thirty frames make 0.5 s, which is just 25 fixed steps, so rounding may put the 25th in
    // frame 30 or in frame 31. Those lines are dropped so that the comparison does not hang on it.
    std::erase_if(Journal(), [](const std::string& line) {
        return line == "PhysicsStep" || line.rfind("FixedUpdate", 0) == 0;
    });
    // "Unloading Empty" stands without a suffix, so "Saved" was already committed when the old
    // scene went.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"Input", "Update Old", "LateUpdate Old", "Render", "Unloading Empty",
                                        "OnDestroy Old", "Awake New", "Awoke New"}));
    // The change still waiting is "Loaded", made by New's Awake during the load.
    EXPECT_TRUE(world.Store().HasPendingChanges()) << "the load ran before the commit";
    EXPECT_EQ(world.Store().GetInt("Saved"), 1);
    EXPECT_EQ(world.ActiveScene()->Name(), "Next");
    // The load comes after the frame's time has been counted, so the new level starts at exactly
    // 0, while game time runs on across the load with all 31 frames.
    EXPECT_EQ(engine::Time::TimeSinceLevelLoad(), 0);
    EXPECT_NEAR(engine::Time::GameTime(), 31 * kFrame, 1e-9);
    Frames(1);
    EXPECT_NEAR(engine::Time::TimeSinceLevelLoad(), kFrame, 1e-12);
    // The frame just run has committed the change left over from the load.
    EXPECT_FALSE(world.Store().HasPendingChanges());
}

// Destroy hooks that create or destroy roots while the scene goes: every root is destroyed once,
// and nothing made on the way stays registered (or wakes) after the scene is gone.
TEST_F(Lifecycle, DestroyHooksDuringAnUnloadCannotOutliveTheScene) {
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const std::string next = dir.Write("next.json", R"({ "objects": [] })");
    const std::vector<Case> cases = {
        {"scene load", [&] { world.LoadSceneNow(next); }},
        {"frame's scene load",
         [&] {
             world.SetBuildList({{"Next", next}});
             world.LoadScene("Next");
             Frames(1);
         }},
        {"shutdown", [&] { world.Shutdown(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away what the case before left behind. The world can be used again after a
        // shutdown once a scene is activated.
        world.Shutdown();
        world.ActivateScene(std::make_unique<Scene>("Old", -1));
        GameObject* first = Probed("First");
        Probed("Second");
        Probed("Third");
        Ref<GameObject> firstRef = first;
        Frames(1);
        Journal().clear();
        // Third destroys First only if the unload has not done so already, since the Ref tests
        // false afterwards. Second makes a parent and child in the middle of the teardown, which
        // must neither wake nor stay registered.
        LifeProbe::DestroyHook = [&](LifeProbe& p) {
            if (p.Owner().Name == "Third" && firstRef) world.Destroy(firstRef.Get());
            if (p.Owner().Name == "Second") {
                GameObject* late = world.CreateObject("Late");
                late->AddComponent<LifeProbe>();
                world.CreateObject("LateChild", late)->AddComponent<LifeProbe>();
            }
        };
        c.end();
        // The hook captures this round's firstRef by reference, so it must be gone before the
        // round ends.
        LifeProbe::DestroyHook = nullptr;
        for (const char* name : {"First", "Second", "Third"})
            EXPECT_EQ(CountNotes(std::string("OnDestroy ") + name), 1) << name;
        EXPECT_EQ(CountNotes("Awake Late"), 0);
        EXPECT_EQ(LiveComponents(), 0);
        Journal().clear();
        // Frames after the end would start or update anything that had slipped through, even a
        // component the counts above had missed.
        Frames(2);
        EXPECT_TRUE(Notes("Start").empty());
        EXPECT_TRUE(Notes("Update").empty());
    }
}

TEST_F(Lifecycle, ADestroyHookThatDestroysItsOwnObjectAgainRunsOnce) {
    GameObject* o = Probed("Twice");
    Probed("Child", o);
    // Runs for Twice and for Child, each asking to destroy the object whose teardown is already
    // under way. The second request must do nothing, or OnDestroy would be entered again.
    LifeProbe::DestroyHook = [&](LifeProbe& p) { world.Destroy(&p.Owner()); };
    world.Destroy(o);
    EXPECT_EQ(CountNotes("OnDestroy Twice"), 1);
    EXPECT_EQ(CountNotes("OnDestroy Child"), 1);
    Frames(1);
    EXPECT_EQ(LiveComponents(), 0);
}

// Anything game code throws from a step of the engine is logged with the component and the object,
// of any type, and the rest of the frame still runs.
TEST_F(Lifecycle, AThrowingStepIsLoggedAndTheFrameGoesOn) {
    Probed("Thrower");
    Probed("Bystander");
    Frames(1);
    // Not derived from std::exception, so a handler for that type alone would let it through. With
    // no message to read, the log line ends in "an unknown error".
    struct NotAnException {};
    LifeProbe::UpdateHook = [](LifeProbe& p) {
        if (p.Owner().Name == "Thrower") throw NotAnException{};
    };
    Journal().clear();
    Frames(1);
    EXPECT_EQ(CountNotes("LateUpdate Thrower"), 1);
    EXPECT_EQ(CountNotes("Update Bystander"), 1);
    // SetUp cleared the log, so a size of 1 also shows that neither the first frame nor the other
    // steps logged anything.
    ASSERT_EQ(engine::Log::Lines().size(), 1u);
    EXPECT_EQ(engine::Log::Lines().back(), "Update of LifeProbe on /Thrower failed: an unknown error");
}

TEST_F(Lifecycle, LaterSceneRequestInAFrameWins) {
    const std::string a = dir.Write("a.json", R"({ "objects": [] })");
    const std::string b = dir.Write("b.json", R"({ "objects": [] })");
    world.SetBuildList({{"A", a}, {"B", b}});
    world.LoadScene("A");
    world.LoadScene(1);
    world.LoadScene(7);  // not in the build list: logged, the request before it stands
    Frames(1);
    EXPECT_EQ(world.ActiveScene()->Name(), "B");
    EXPECT_EQ(world.ActiveScene()->BuildIndex(), 1);
}

// A binding (a button's click, a trailer's hitch) calls game code: its failure is logged with the
// component type, the method and the target, and the caller goes on.
TEST_F(Lifecycle, AThrowingBindingIsLoggedWithItsTarget) {
    GameObject* target = Probed("Target");
    Probed("Child", target);
    engine::CallBinding call;
    call.Target = target->FindChild("Child");
    // The token is taken from the same object that Target points to; the two have to be set
    // together.
    call.TargetToken = call.Target->Token();
    call.Type = "LifeProbe";
    call.Method = "Explode";
    bool called = false;
    EXPECT_NO_THROW(called = call.Invoke());
    // True although Explode threw: the result tells that the method was called, not that it
    // succeeded. The failure is seen only in the log.
    EXPECT_TRUE(called);
    ASSERT_FALSE(engine::Log::Lines().empty());
    EXPECT_EQ(engine::Log::Lines().back(), "Call LifeProbe.Explode on /Target/Child failed: boom");
}

}  // namespace
