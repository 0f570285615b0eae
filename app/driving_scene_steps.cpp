/*
 * Turns scene unloads and physics steps into numbered attempts and steps. An unload only sets
 * sceneChanged_; the next OnStep or OnFixedStep runs Refresh, which looks at the active scene and
 * may begin an attempt. Both pass on the same steps_, so a tap and its StepDone share one index.
 */
#include "app/driving_scene_steps.h"

#include "engine/core/world.h"

DrivingSceneSteps::DrivingSceneSteps(engine::World& world, std::string drivingScene)
    : world_(world), drivingScene_(std::move(drivingScene)) {
    world_.AddSystem(this);
    engine::DrivingInput::SetTap(this);
}

DrivingSceneSteps::~DrivingSceneSteps() {
    engine::DrivingInput::SetTap(nullptr);
    if (attached_) world_.RemoveSystem(this);
}

void DrivingSceneSteps::Refresh() {
    if (!sceneChanged_) return;
    sceneChanged_ = false;
    const engine::Scene* scene = world_.ActiveScene();
    const bool driving = scene && scene->Name() == drivingScene_;
    // A restart finds the driving scene active again, so it begins a new attempt without
    // DrivingSceneLeft.
    if (!driving && inDrivingScene_) DrivingSceneLeft();
    inDrivingScene_ = driving;
    if (!driving) return;
    steps_ = 0;
    AttemptBegins(++attempt_);
}

void DrivingSceneSteps::OnStep(engine::DrivingStep& step) {
    Refresh();
    if (inDrivingScene_) TapStep(steps_, step);
}

void DrivingSceneSteps::OnFixedStep(double /*step*/) {
    Refresh();
    if (!inDrivingScene_) return;
    StepDone(steps_);
    ++steps_;
}

void DrivingSceneSteps::OnSceneUnloading(engine::Scene& scene) {
    if (inDrivingScene_ && &scene == world_.ActiveScene()) DrivingSceneEnding();
    sceneChanged_ = true;
}
