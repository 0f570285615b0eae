#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/driving_scene_steps.h"
#include "app/replay_file.h"
#include "engine/core/world.h"

// Records a run's driving for --record: from the first load of the driving scene, every physics
// step's driving as the player vehicle took it (a player's devices, or the autopilot, which drives
// through the same input), with the level and choice the game state holds, each restart as a new
// attempt, and where the rig was at the end. Recording ends when the run leaves the driving scene
// or ends, or when it reaches what a replay may hold (ReplayFile::kMaxSteps, kMaxAttempts): the
// file then ends where the rig stood at that moment, so it still replays to the same place. Kept in
// memory; Save writes it once, after the run.
class DriveRecorder final : public DrivingSceneSteps {
public:
    DriveRecorder(engine::World& world, std::uint32_t seed);

    [[nodiscard]] const ReplayFile& Recording() const noexcept { return replay_; }
    // Recording stopped because the run went past what a replay may hold.
    [[nodiscard]] bool Full() const noexcept { return full_; }
    // Takes the end pose if the run is still in the level, then writes the file. Throws
    // ReplayFileError when nothing was recorded or the file cannot be written.
    void Save(const std::filesystem::path& file);

private:
    void AttemptBegins(int attempt) override;
    void DrivingSceneLeft() override;
    void DrivingSceneEnding() override;
    void TapStep(std::uint64_t index, engine::DrivingStep& step) override;
    void StepDone(std::uint64_t index) override;
    void TakeEndPose();

    ReplayFile replay_;
    // What the player vehicle took in the step now running; a step in which it took nothing (no
    // vehicle registered yet) is recorded as no driving.
    std::optional<engine::DrivingStep> taken_;
    bool over_ = false;
    bool full_ = false;
    std::uint64_t steps_ = 0;
};

// The fingerprint of the build of the driving scene this game drives in (SceneBuildId).
[[nodiscard]] std::uint64_t DrivingSceneBuild(const std::vector<engine::SceneEntry>& buildList);
// Where the player's rig stands now: the registered truck and the trailer active in the scene.
void TakeRigPose(engine::World& world, std::optional<ReplayPose>& truck, std::optional<ReplayPose>& trailer);
