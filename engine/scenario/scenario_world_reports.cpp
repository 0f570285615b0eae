/*
 * Carries out the script commands that feed contacts to the physics system or move a body. The
 * four contact commands share Report, which resolves both objects, checks their colliders, injects
 * the contact and then runs frames until the physics has no pending injections. Placing a body
 * only resolves two references and hands them over, without running a frame.
 */
#include "engine/scenario/scenario_world_reports.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_system.h"
#include "engine/scenario/scenario_context.h"
#include "engine/scenario/scenario_parser.h"
#include "engine/scenario/scenario_refs.h"
#include "engine/scenario/scenario_value.h"

namespace engine {
namespace {

using Args = std::span<const std::string>;

// Real seconds without a single physics step before the line gives up: a game stopped at time
// scale 0 runs none. Far longer than any step rate needs.
constexpr double kStallLimit = 60;

PhysicsSystem& RunningPhysics() {
    PhysicsSystem* physics = PhysicsSystem::Current();
    if (!physics) throw ScenarioFailure("no physics runs in this app");
    return *physics;
}

GameObject& ObjectWithCollider(ScenarioContext& c, const std::string& ref) {
    GameObject& object = ResolveScenarioRef(c.LaunchedWorld(), ref);
    // FailMissingComponent does not return, so an object handed back has a collider.
    if (!PhysicsSystem::FindCollider(object, false)) FailMissingComponent(object, "collider");
    return object;
}

// Many stay reports take many steps; only a stretch with no step at all counts as stuck.
void DeliverReports(ScenarioContext& c, PhysicsSystem& physics) {
    // The clock restarts whenever the step count changes: with the last step seen at 12 s, the
    // line fails once real time passes 72 s.
    double lastStepAt = c.RealTime();
    auto steps = physics.StepCount();
    while (physics.HasPendingInjections()) {
        if (c.RealTime() - lastStepAt > kStallLimit)
            throw ScenarioFailure("no physics step ran in " + FormatNumber(kStallLimit) +
                                  " s of real time (is game time stopped?)");
        c.RunFrame();
        // A frame may run no step at all, so progress is judged by the step count and not by
        // frames.
        if (physics.StepCount() != steps) {
            steps = physics.StepCount();
            lastStepAt = c.RealTime();
        }
    }
}

// The caller must supply at least two arguments. References are resolved before physics is looked
// up, so a bad one is reported first.
void Report(ScenarioContext& c, Args a, ContactKind kind, int steps = 1) {
    GameObject& first = ObjectWithCollider(c, a[0]);
    GameObject& second = ObjectWithCollider(c, a[1]);
    PhysicsSystem& physics = RunningPhysics();
    if (!physics.Inject(kind, first, second, steps)) throw ScenarioFailure("the physics took no report");
    DeliverReports(c, physics);
}

}  // namespace

void RunTriggerEnter(ScenarioContext& c, Args a) {
    Report(c, a, ContactKind::TriggerEnter);
}

void RunTriggerStay(ScenarioContext& c, Args a) {
    int steps = 1;
    if (a.size() > 2) {
        auto count = ParseScenarioInt(a[2]);
        // "0", "-1" and "2.5" all fail here; without a third argument the count stays 1.
        if (!count || *count < 1) throw ScenarioFailure("trigger-stay needs a count of at least 1: " + a[2]);
        steps = *count;
    }
    Report(c, a, ContactKind::TriggerStay, steps);
}

void RunTriggerExit(ScenarioContext& c, Args a) {
    Report(c, a, ContactKind::TriggerExit);
}

void RunCollide(ScenarioContext& c, Args a) {
    Report(c, a, ContactKind::CollisionEnter);
}

void RunPlace(ScenarioContext& c, Args a) {
    GameObject& object = ResolveScenarioRef(c.LaunchedWorld(), a[0]);
    const GameObject& target = ResolveScenarioRef(c.LaunchedWorld(), a[1]);
    RunningPhysics().Place(object, target);
}

}  // namespace engine
