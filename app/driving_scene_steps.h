#pragma once

#include <cstdint>
#include <string>

#include "engine/controls/driving_input.h"
#include "engine/core/frame_system.h"

namespace engine {
class World;
}

// The clock of a recording and of its replay: which load of the driving scene the run is in (an
// attempt: the first load and each restart) and how many physics steps that load has run. Steps
// are counted from the load, not in frames, so a window's uneven frames meet the same steps as a
// headless run's. Sits in the frame after the physics (so a step's count is the number of Bullet
// steps done) and taps the player vehicle's driving.
class DrivingSceneSteps : public engine::FrameSystem, public engine::DrivingTap {
public:
    DrivingSceneSteps(engine::World& world, std::string drivingScene);
    ~DrivingSceneSteps() override;
    DrivingSceneSteps(const DrivingSceneSteps&) = delete;
    DrivingSceneSteps& operator=(const DrivingSceneSteps&) = delete;

    void OnStep(engine::DrivingStep& step) final;
    void OnFixedStep(double step) final;
    void OnSceneUnloading(engine::Scene& scene) final;
    // The world ends (it may go before this does): nothing more to take part in.
    void OnShutdown() final { attached_ = false; }

protected:
    // A load of the driving scene begins; attempt counts them from 1.
    virtual void AttemptBegins(int attempt) = 0;
    // The run went on to another scene (the menu) from the driving scene.
    virtual void DrivingSceneLeft() {}
    // The driving scene is about to go (a restart or the way out), after its last step.
    virtual void DrivingSceneEnding() {}
    // The player vehicle takes its driving for step `index` of this attempt.
    virtual void TapStep(std::uint64_t index, engine::DrivingStep& step) = 0;
    // Step `index` of this attempt has been simulated.
    virtual void StepDone(std::uint64_t index) = 0;

    [[nodiscard]] engine::World& GetWorld() const noexcept { return world_; }
    [[nodiscard]] bool InDrivingScene() const noexcept { return inDrivingScene_; }

private:
    void Refresh();

    engine::World& world_;
    std::string drivingScene_;
    bool attached_ = true;
    bool sceneChanged_ = true;
    bool inDrivingScene_ = false;
    int attempt_ = 0;
    std::uint64_t steps_ = 0;
};
