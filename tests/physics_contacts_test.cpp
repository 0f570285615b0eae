#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "tests/physics_test_world.h"

namespace {

using engine::GameObject;
using physics_test::ContactProbe;
using physics_test::TestWorld;

// A sphere of radius 0.5 at rest (no gravity) that a test moves into and out of a 2 m trigger cube
// at the origin.
struct TriggerScene : TestWorld {
    GameObject* mover = Object("Mover", {-5, 0, 0});
    engine::SphereCollider* moverCollider = Sphere(mover, 0.5f);
    engine::Rigidbody* moverBody = Body(mover, 1, false);
    ContactProbe* moverProbe = Probe(mover);
    GameObject* volume = Object("Volume", {0, 0, 0});
    engine::BoxCollider* volumeCollider = Box(volume, {2, 2, 2}, true);
    ContactProbe* volumeProbe = Probe(volume);
};

TEST(PhysicsContacts, TriggerReportsEntryOnceStayEachStepAndExitOnce) {
    TriggerScene s;
    s.Step();
    s.moverBody->SetVelocity({5, 0, 0});
    s.Step(150);  // 0.1 m per step: 15 m, straight through the volume

    for (ContactProbe* probe : {s.moverProbe, s.volumeProbe}) {
        ASSERT_EQ(probe->Count("enter"), 1);
        ASSERT_EQ(probe->Count("exit"), 1);
        EXPECT_EQ(probe->Count("hit"), 0);
        // Overlap while the centre is within 1.5 m of the volume's centre: 3 m at 0.1 m per step.
        EXPECT_NEAR(probe->Count("stay"), 29, 2);
        EXPECT_EQ(probe->Events.front().rfind("enter:", 0), 0u);
        EXPECT_EQ(probe->Events.back().rfind("exit:", 0), 0u);
    }
    EXPECT_EQ(s.moverProbe->Events.front().substr(0, 12), "enter:Volume");
    EXPECT_EQ(s.volumeProbe->Events.front().substr(0, 11), "enter:Mover");
    // One stay per physics step, in consecutive steps after the entry.
    std::vector<std::string> stays;
    for (const std::string& e : s.moverProbe->Events)
        if (e.rfind("stay", 0) == 0) stays.push_back(e);
    const auto stepOf = [](const std::string& e) { return std::stoul(e.substr(e.find('@') + 1)); };
    const unsigned long enterStep = stepOf(s.moverProbe->Events.front());
    for (size_t i = 0; i < stays.size(); ++i)
        EXPECT_EQ(stepOf(stays[i]), enterStep + 1 + i);
    EXPECT_EQ(stepOf(s.moverProbe->Events.back()), enterStep + stays.size() + 1);
}

// A still volume follows every change made by code to its own transform or an ancestor's, through
// the setters or straight into the fields, at the next step.
TEST(PhysicsContacts, AStillVolumeFollowsItsAncestorsMovedByCode) {
    TestWorld w;
    GameObject* ball = w.Object("Ball", {0, 0, 10});
    w.Sphere(ball, 0.5f);
    w.Body(ball, 1, false);
    ContactProbe* probe = w.Probe(ball);
    GameObject* site = w.Object("Site", {0, 0, 0});
    GameObject* arm = w.Object("Arm", {0, 0, 0}, site);
    GameObject* volume = w.Object("Volume", {10, 0, 0}, arm);
    w.Box(volume, {2, 2, 2}, true);
    w.Step(3);
    ASSERT_EQ(probe->Count("enter"), 0);

    struct Move {
        const char* what;
        std::function<void()> move;
        bool around;  // the volume ends around the ball
    };
    const std::vector<Move> moves = {
        {"the parent's rotation field",
         [&] {
             arm->LocalRotation = engine::Quat::Euler({0, -90, 0});
         },
         true},
        {"the grandparent's position field",
         [&] {
             site->LocalPosition = {0, 0, -20};
         },
         false},
        {"the volume's own setter",
         [&] {
             volume->SetPosition({0, 0, 10});
         },
         true},
        {"the grandparent's scale field",
         [&] {
             site->LocalScale = {2, 1, 1};
         },
         false},
        {"the grandparent's setter",
         [&] {
             site->SetPosition({0, 0, -50});
         },
         true},
    };
    int enters = 0;
    int exits = 0;
    for (const Move& m : moves) {
        m.move();
        (m.around ? enters : exits) += 1;
        w.Step(2);
        EXPECT_EQ(probe->Count("enter"), enters) << m.what;
        EXPECT_EQ(probe->Count("exit"), exits) << m.what;
    }
}

TEST(PhysicsContacts, RestingInsideATriggerStaysEveryStep) {
    TriggerScene s;
    s.mover->SetPosition({0, 0, 0});
    s.Step(10);
    EXPECT_EQ(s.moverProbe->Count("enter"), 1);
    EXPECT_EQ(s.moverProbe->Count("stay"), 9);
    EXPECT_EQ(s.volumeProbe->Count("stay"), 9);
    EXPECT_EQ(s.moverProbe->Count("exit"), 0);
}

// Every way of taking one side out of the scene ends the pair without an exit and without any
// further report; putting it back begins a new contact.
TEST(PhysicsContacts, SwitchingOffEndsContactsSilently) {
    struct Case {
        const char* name;
        std::function<void(TriggerScene&, bool)> set;
    };
    const std::vector<Case> cases = {
        {"trigger collider", [](TriggerScene& s, bool on) { s.volumeCollider->SetEnabled(on); }},
        {"other collider", [](TriggerScene& s, bool on) { s.moverCollider->SetEnabled(on); }},
        {"trigger object", [](TriggerScene& s, bool on) { s.volume->SetActive(on); }},
        {"other object", [](TriggerScene& s, bool on) { s.mover->SetActive(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriggerScene s;
        s.mover->SetPosition({0, 0, 0});
        s.Step(5);
        ASSERT_EQ(s.moverProbe->Count("enter"), 1);
        c.set(s, false);
        const size_t moverSeen = s.moverProbe->Events.size();
        const size_t volumeSeen = s.volumeProbe->Events.size();
        s.Step(5);
        EXPECT_EQ(s.moverProbe->Events.size(), moverSeen);
        EXPECT_EQ(s.volumeProbe->Events.size(), volumeSeen);
        c.set(s, true);
        s.Step(3);
        EXPECT_EQ(s.moverProbe->Count("enter"), 2);
        EXPECT_EQ(s.volumeProbe->Count("enter"), 2);
        EXPECT_EQ(s.moverProbe->Count("exit"), 0);
    }
}

// The same four ways, undone before the next step: the contact ended at the switch-off, so the
// next step reports a new entry where the pair still overlaps and nothing where it no longer does.
TEST(PhysicsContacts, SwitchingOffAndOnBetweenStepsStillEndsTheContact) {
    struct Case {
        const char* name;
        std::function<void(TriggerScene&, bool)> set;
    };
    const std::vector<Case> cases = {
        {"trigger collider", [](TriggerScene& s, bool on) { s.volumeCollider->SetEnabled(on); }},
        {"other collider", [](TriggerScene& s, bool on) { s.moverCollider->SetEnabled(on); }},
        {"trigger object", [](TriggerScene& s, bool on) { s.volume->SetActive(on); }},
        {"other object", [](TriggerScene& s, bool on) { s.mover->SetActive(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriggerScene s;
        s.mover->SetPosition({0, 0, 0});
        s.Step(3);
        ASSERT_EQ(s.moverProbe->Count("enter"), 1);
        c.set(s, false);
        c.set(s, true);
        s.Step();
        EXPECT_EQ(s.moverProbe->Count("enter"), 2) << "re-entry";
        EXPECT_EQ(s.volumeProbe->Count("enter"), 2) << "re-entry";
        EXPECT_EQ(s.moverProbe->Count("exit") + s.volumeProbe->Count("exit"), 0);

        c.set(s, false);
        s.mover->SetPosition({-5, 0, 0});
        c.set(s, true);
        const size_t moverSeen = s.moverProbe->Events.size();
        const size_t volumeSeen = s.volumeProbe->Events.size();
        s.Step(3);
        EXPECT_EQ(s.moverProbe->Events.size(), moverSeen) << "no exit for a contact already ended";
        EXPECT_EQ(s.volumeProbe->Events.size(), volumeSeen) << "no exit for a contact already ended";
    }
}

TEST(PhysicsContacts, SolidPairSwitchedOffAndOnCollidesAgain) {
    TestWorld w;
    GameObject* ground = w.Object("Ground", {0, -0.5f, 0});
    auto* groundBox = w.Box(ground, {20, 1, 20});
    ContactProbe* groundProbe = w.Probe(ground);
    GameObject* ball = w.Object("Ball", {0, 0.45f, 0});
    w.Sphere(ball, 0.5f);
    w.Body(ball, 1);
    w.Step(5);
    ASSERT_EQ(groundProbe->Count("hit"), 1);
    groundBox->SetEnabled(false);
    groundBox->SetEnabled(true);
    w.Step(5);
    EXPECT_EQ(groundProbe->Count("hit"), 2);
}

TEST(PhysicsContacts, ColliderSwitchedOffByAReportMissesTheRestOfThatStep) {
    TestWorld w;
    GameObject* first = w.Object("First", {0, 0, 0});
    w.Sphere(first, 0.5f);
    ContactProbe* firstProbe = w.Probe(first);
    GameObject* second = w.Object("Second", {0.2f, 0, 0});
    w.Sphere(second, 0.5f);
    ContactProbe* secondProbe = w.Probe(second);
    for (GameObject* o : {first, second})
        w.Body(o, 1, false)->IsKinematic = true;
    GameObject* volume = w.Object("Volume", {0, 0, 0});
    auto* trigger = w.Box(volume, {4, 4, 4}, true);
    ContactProbe* volumeProbe = w.Probe(volume);
    firstProbe->SwitchOffOnEnter = trigger;

    w.Step(5);
    // First's entry comes first (registration order) and switches the volume off: the volume's own
    // side of that report, and the second sphere's entry waiting in the same list, stay silent.
    EXPECT_EQ(firstProbe->Events.size(), 1u);
    EXPECT_TRUE(secondProbe->Events.empty());
    EXPECT_TRUE(volumeProbe->Events.empty());
}

TEST(PhysicsContacts, SolidContactReportsOneCollisionPerContact) {
    TestWorld w;
    GameObject* ground = w.Object("Ground", {0, -0.5f, 0});
    w.Box(ground, {20, 1, 20});
    ContactProbe* groundProbe = w.Probe(ground);
    GameObject* crate = w.Object("Crate", {0, 1, 0});
    w.Box(crate, {1, 1, 1});
    w.Body(crate, 50);
    ContactProbe* crateProbe = w.Probe(crate);

    w.Step(200);  // falls, settles and rests
    EXPECT_EQ(crateProbe->Events, std::vector<std::string>{crateProbe->Events.front()});
    EXPECT_EQ(crateProbe->Events.front().substr(0, 10), "hit:Ground");
    EXPECT_EQ(groundProbe->Count("hit"), 1);
    EXPECT_NEAR(crate->Position().y, 0.5f, 0.05f);

    crate->SetPosition({0, 2, 0});  // lifted by code: the body follows and falls again
    w.Step(150);
    EXPECT_EQ(crateProbe->Count("hit"), 2);
    EXPECT_EQ(groundProbe->Count("hit"), 2);
    EXPECT_EQ(crateProbe->Count("enter") + crateProbe->Count("stay") + crateProbe->Count("exit"), 0);
}

TEST(PhysicsContacts, ReportsReachTheColliderObjectAndItsBodyObject) {
    TestWorld w;
    GameObject* trailer = w.Object("Trailer", {-5, 0, 0});
    w.Body(trailer, 100, false)->IsKinematic = true;
    w.Box(trailer, {1, 1, 1});
    ContactProbe* trailerProbe = w.Probe(trailer);
    GameObject* cargo = w.Object("Cargo", {0, 0, 0}, trailer);
    cargo->LocalPosition = {0, 2, 0};
    w.Box(cargo, {1, 1, 1});
    ContactProbe* cargoProbe = w.Probe(cargo);
    GameObject* volume = w.Object("Zone", {0, 2, 0});
    w.Box(volume, {2, 2, 2}, true);

    w.Step();
    trailer->SetPosition({0, 0, 0});  // the cargo now overlaps the zone, the trailer's own box does not
    w.Step(2);
    EXPECT_EQ(cargoProbe->Count("enter"), 1);
    EXPECT_EQ(trailerProbe->Count("enter"), 1);
    EXPECT_EQ(trailerProbe->Count("stay"), 1);

    cargo->SetActive(false);  // leaves the scene: no exit, and the trailer hears nothing more of it
    w.Step(3);
    EXPECT_EQ(trailerProbe->Count("exit"), 0);
    EXPECT_EQ(trailerProbe->Count("stay"), 1);
}

TEST(PhysicsContacts, ComponentsOfInactiveObjectsAndUnstartedComponentsHearNothing) {
    TriggerScene s;
    s.mover->SetPosition({0, 0, 0});
    // A component disabled before its first frame never starts, so it hears nothing.
    auto* late = s.Probe(s.volume);
    late->SetEnabled(false);
    s.Step(3);
    EXPECT_TRUE(late->Events.empty());
    EXPECT_EQ(s.volumeProbe->Count("enter"), 1);
}

TEST(PhysicsContacts, InjectedReportsUseTheSameDispatch) {
    TriggerScene s;  // mover far away from the volume: no real reports
    s.Step();
    s.physics.InjectTriggerEnter(*s.moverCollider, *s.volumeCollider);
    s.physics.InjectTriggerStay(*s.moverCollider, *s.volumeCollider, 3);
    EXPECT_TRUE(s.physics.HasPendingInjections());
    EXPECT_TRUE(s.moverProbe->Events.empty());  // not before the next physics step
    s.Step();
    EXPECT_EQ(s.moverProbe->Count("enter"), 1);
    EXPECT_EQ(s.volumeProbe->Count("enter"), 1);
    EXPECT_EQ(s.moverProbe->Count("stay"), 1);
    s.Step(5);
    EXPECT_EQ(s.moverProbe->Count("stay"), 3);
    EXPECT_FALSE(s.physics.HasPendingInjections());

    ASSERT_TRUE(s.physics.Inject(engine::ContactKind::TriggerExit, *s.mover, *s.volume));
    ASSERT_TRUE(s.physics.Inject(engine::ContactKind::CollisionEnter, *s.mover, *s.volume));
    s.Step();
    EXPECT_EQ(s.volumeProbe->Count("exit"), 1);
    EXPECT_EQ(s.volumeProbe->Count("hit"), 1);

    s.volumeCollider->SetEnabled(false);
    s.physics.InjectTriggerEnter(*s.moverCollider, *s.volumeCollider);
    s.Step();
    EXPECT_EQ(s.moverProbe->Count("enter"), 1);
    EXPECT_EQ(s.volumeProbe->Count("enter"), 1);

    GameObject* bare = s.Object("Bare", {9, 9, 9});
    EXPECT_FALSE(s.physics.Inject(engine::ContactKind::TriggerEnter, *bare, *s.volume));
}

TEST(PhysicsContacts, AnObjectDestroyedByItsOwnReportEndsItsPairs) {
    TriggerScene s;
    s.mover->SetPosition({0, 0, 0});
    s.moverProbe->DestroyOnStay = true;
    s.Step(5);
    // The mover's side of the first stay destroys it; the volume's side of that report never comes.
    EXPECT_EQ(s.volumeProbe->Count("enter"), 1);
    EXPECT_EQ(s.volumeProbe->Count("stay"), 0);
    EXPECT_EQ(s.volumeProbe->Count("exit"), 0);
}

// A body of two solid boxes with a small sensor (a trigger on layer 1 that sees layer 2 alone)
// driven through three volumes side by side along x: a target on layer 2 that sees layer 1 alone, a
// volume on the default layers, and a trigger whose layer the sensor does not see.
struct LayeredScene : TestWorld {
    GameObject* rig = Object("Rig", {-10, 0, 0});
    engine::Rigidbody* rigBody = Body(rig, 100, false);
    ContactProbe* rigProbe = Probe(rig);
    GameObject* front = Part("Front", {0.8F, 0, 0});
    GameObject* back = Part("Back", {-0.8F, 0, 0});
    GameObject* sensor = Object("Sensor", {0, 0, 0}, rig);
    ContactProbe* sensorProbe = Probe(sensor);
    GameObject* target = Volume("Target", {0, 0, 0}, 2, 1 << 1);
    GameObject* plain = Volume("Plain", {0, 0, 4});
    GameObject* other = Volume("Other", {0, 0, -4}, 3);

    LayeredScene() {
        sensor->LocalPosition = {0, 0, 0};
        auto* sphere = Sphere(sensor, 0.1F);
        sphere->IsTrigger = true;
        sphere->Layer = 1;
        sphere->SeesLayers = 1 << 2;
    }

    GameObject* Part(const char* name, engine::Vec3 at) {
        GameObject* o = Object(name, {0, 0, 0}, rig);
        o->LocalPosition = at;
        Box(o, {1.5F, 1, 1});
        return o;
    }

    GameObject* Volume(const char* name, engine::Vec3 at, int layer = 0, int sees = ~0) {
        GameObject* o = Object(name, at);
        engine::BoxCollider* box = Box(o, {2, 2, 2}, true);
        box->Layer = layer;
        box->SeesLayers = sees;
        return o;
    }

    // Sweeps the rig along x at z, through whichever volume lies there.
    void SweepAt(float z) {
        rig->SetPosition({-10, 0, z});
        Step();
        rigBody->SetVelocity({5, 0, 0});
        Step(200);
    }
};

std::vector<std::string> OthersOf(const ContactProbe& probe) {
    std::vector<std::string> names;
    for (const std::string& e : probe.Events) {
        const std::string name = e.substr(e.find(':') + 1, e.find('@') - e.find(':') - 1);
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

TEST(PhysicsContacts, CollidersMeetOnlyWhereEachOnesLayerIsSeenByTheOther) {
    using Names = std::vector<std::string>;
    struct Case {
        GameObject* LayeredScene::*volume;
        float z;
        Names heardByRig;     // the other colliders the rig's object hears of, first heard first
        Names heardBySensor;  // the sensor's object
        Names heardByVolume;  // the volume's object
    };
    const std::vector<Case> cases = {
        // The target sees the sensor and nothing else of the rig.
        {&LayeredScene::target, 0, {"Target"}, {"Target"}, {"Sensor"}},
        // A volume on the default layers sees the solids, and the sensor does not see it.
        {&LayeredScene::plain, 4, {"Plain"}, {}, {"Front", "Back"}},
        // A layer the sensor does not see; the solids see every layer, so they meet it.
        {&LayeredScene::other, -4, {"Other"}, {}, {"Front", "Back"}},
    };
    for (const Case& c : cases) {
        LayeredScene s;
        GameObject* volume = s.*c.volume;
        ContactProbe* volumeProbe = s.Probe(volume);
        s.SweepAt(c.z);
        EXPECT_EQ(OthersOf(*s.rigProbe), c.heardByRig) << volume->Name;
        EXPECT_EQ(OthersOf(*s.sensorProbe), c.heardBySensor) << volume->Name;
        EXPECT_EQ(OthersOf(*volumeProbe), c.heardByVolume) << volume->Name;
    }
}

// The sensor is inside the target, wholly inside included, while its centre is within the target's
// half size plus its radius: 2.2 m at 0.1 m a step, and a step or so more for the shapes' margins.
TEST(PhysicsContacts, ASmallSensorStaysInsideALargerTargetEveryStep) {
    LayeredScene s;
    ContactProbe* targetProbe = s.Probe(s.target);
    s.SweepAt(0);
    EXPECT_NEAR(s.sensorProbe->Count("stay"), 22, 1);
    EXPECT_EQ(targetProbe->Count("stay"), s.sensorProbe->Count("stay"));
}

TEST(PhysicsContacts, SolidsWhoseLayersDoNotMeetPassThroughEachOther) {
    LayeredScene s;
    GameObject* wall = s.Object("Wall", {0, 0, 8});
    engine::BoxCollider* box = s.Box(wall, {1, 3, 3});
    box->Layer = 5;
    box->SeesLayers = 1 << 5;
    s.SweepAt(8);
    EXPECT_GT(s.rig->Position().x, 5);
    EXPECT_TRUE(s.rigProbe->Events.empty());
}

TEST(PhysicsContacts, ALayerOutsideTheMaskIsNamedAndTakenAsLayerZero) {
    engine::Log::Clear();
    LayeredScene s;
    s.plain->GetComponent<engine::BoxCollider>()->Layer = 40;
    s.SweepAt(4);
    EXPECT_EQ(engine::Log::Count("Collider on /Plain: Layer 40 is not 0 to 31; it is taken as layer 0"), 1);
    EXPECT_EQ(OthersOf(*s.rigProbe), std::vector<std::string>{"Plain"});
}

}  // namespace
