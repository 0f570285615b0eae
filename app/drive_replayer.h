#pragma once

#include <cstdint>
#include <optional>

#include "app/driving_scene_steps.h"
#include "app/replay_file.h"

// Plays a recording back for --replay: each physics step of each load of the driving scene the
// player vehicle drives by the recorded step, whatever the devices say; when an attempt's steps
// are done and another follows, the level restarts as the player restarted it. After the last
// step the rig's pose is taken, to compare with the recorded one.
class DriveReplayer final : public DrivingSceneSteps {
public:
    DriveReplayer(engine::World& world, const ReplayFile& replay);

    [[nodiscard]] bool Finished() const noexcept { return finished_; }
    [[nodiscard]] std::uint64_t StepsRun() const noexcept { return stepsRun_; }
    [[nodiscard]] const std::optional<ReplayPose>& TruckEnd() const noexcept { return truckEnd_; }
    [[nodiscard]] const std::optional<ReplayPose>& TrailerEnd() const noexcept { return trailerEnd_; }

private:
    void AttemptBegins(int attempt) override;
    void TapStep(std::uint64_t index, engine::DrivingStep& step) override;
    void StepDone(std::uint64_t index) override;
    void EndOfAttempt();

    const ReplayFile& replay_;
    const ReplayAttempt* attempt_ = nullptr;
    // The span that holds the step being driven, and the first step index it covers.
    size_t span_ = 0;
    std::uint64_t spanStart_ = 0;
    std::uint64_t stepsRun_ = 0;
    bool waiting_ = false;  // an attempt is over: steps until the next load drive by nothing
    bool finished_ = false;
    std::optional<ReplayPose> truckEnd_;
    std::optional<ReplayPose> trailerEnd_;
};
