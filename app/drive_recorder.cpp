/*
 * Fills a ReplayFile in memory from the hooks of DrivingSceneSteps. AttemptBegins opens an entry,
 * TapStep holds the driving of the running step, and StepDone appends it to the newest entry. Once
 * over_ is set nothing more is recorded, and Save writes what was gathered.
 */
#include "app/drive_recorder.h"

#include "engine/core/world.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_vehicle.h"
#include "engine/vehicle/trailer.h"
#include "game/state/levels.h"
#include "game/state/run_choice.h"

namespace {

ReplayPose PoseOf(const engine::GameObject& o) {
    return {o.Position(), o.Rotation()};
}

}  // namespace

std::uint64_t DrivingSceneBuild(const std::vector<engine::SceneEntry>& buildList) {
    for (const engine::SceneEntry& e : buildList)
        if (e.Name == game::kDrivingScene) return SceneBuildId(e.File);
    throw ReplayFileError(std::string("the build list has no scene ") + game::kDrivingScene);
}

void TakeRigPose(engine::World& world, std::optional<ReplayPose>& truck, std::optional<ReplayPose>& trailer) {
    // Cleared first, so a rig without a trailer leaves nothing rather than the pose of an earlier
    // call.
    truck.reset();
    trailer.reset();
    if (const engine::CarController* car = engine::PlayerVehicle::Current()) truck = PoseOf(car->Owner());
    if (const auto* t = world.FindObjectOfType<engine::Trailer>()) trailer = PoseOf(t->Owner());
}

DriveRecorder::DriveRecorder(engine::World& world, std::uint32_t seed)
    : DrivingSceneSteps(world, game::kDrivingScene) {
    replay_.Scene = game::kDrivingScene;
    replay_.SceneBuild = DrivingSceneBuild(world.BuildList());
    replay_.Seed = seed;
}

void DriveRecorder::AttemptBegins(int attempt) {
    if (over_) return;
    // No pose is taken here: the rig now belongs to the new load, so the one from the last
    // recorded attempt's ending stands.
    if (replay_.Attempts.size() == ReplayFile::kMaxAttempts) {
        over_ = full_ = true;
        return;
    }
    if (attempt == 1) {
        const game::RunChoice& choice = game::CurrentRun::Choice;
        replay_.Offroad = choice.Offroad;
        replay_.Level = choice.Level;
        replay_.Truck = choice.Truck;
        replay_.Trailer = choice.Trailer;
        replay_.Cargo = choice.Cargo;
    }
    replay_.Attempts.emplace_back();
    taken_.reset();
}

void DriveRecorder::DrivingSceneLeft() {
    over_ = true;
}

void DriveRecorder::DrivingSceneEnding() {
    // Runs at restarts too; each ending overwrites the pose before it, so the last one stays.
    if (!over_) TakeEndPose();
}

void DriveRecorder::TapStep(std::uint64_t /*index*/, engine::DrivingStep& step) {
    if (!over_) taken_ = step;
}

void DriveRecorder::StepDone(std::uint64_t /*index*/) {
    if (over_) return;
    // An untapped step still appends an entry, which keeps later steps at their own index.
    replay_.Attempts.back().Append(taken_.value_or(engine::DrivingStep{}));
    taken_.reset();
    // Counts across all attempts, and the step that reaches the limit is itself kept.
    if (++steps_ < ReplayFile::kMaxSteps) return;
    TakeEndPose();
    over_ = full_ = true;
}

void DriveRecorder::TakeEndPose() {
    TakeRigPose(GetWorld(), replay_.TruckEnd, replay_.TrailerEnd);
}

void DriveRecorder::Save(const std::filesystem::path& file) {
    if (replay_.Attempts.empty())
        throw ReplayFileError(file.string() + ": nothing recorded: the run never reached the driving scene");
    // After a full recording the rig may have driven on, so the pose already held must not be
    // replaced.
    if (!over_ && InDrivingScene()) TakeEndPose();
    WriteReplay(file, replay_);
}
