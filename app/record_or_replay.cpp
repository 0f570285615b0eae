/*
 * Carries a run's recording or replay from the command line's options to the exit status. The
 * constructor reads and vets a replay, Start turns it into a level choice, Attach seeds the random
 * generator and creates the recorder or replayer, and Finish saves the recording or compares the
 * end poses. Whether replay_ holds a file decides which side is active; with neither option given,
 * Attach does nothing and Finish returns 0. Finish has something to report only if Attach came
 * first.
 */
#include "app/record_or_replay.h"

#include <cstdio>
#include <random>

#include "app/drive_recorder.h"
#include "app/drive_replayer.h"
#include "engine/app/application.h"
#include "engine/base/printable.h"
#include "engine/base/random.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "game/state/levels.h"
#include "game/state/settings_keys.h"

namespace {

// One line on how one body of the rig ended against the recording; false when it differs.
bool Compare(const char* body, const std::optional<ReplayPose>& now,
             const std::optional<ReplayPose>& recorded) {
    // No recorded pose counts as agreement, so a file without "end" lines passes once all its
    // steps have run.
    if (!recorded) {
        // A replay written by hand or by a tool: nothing to compare with, only where it ended.
        if (now) std::printf("  %s: ended at %s\n", body, FormatPose(*now).c_str());
        return true;
    }
    if (recorded && now && SamePose(*now, *recorded)) {
        std::printf("  %s: the recorded pose, bit for bit (%s)\n", body, FormatPose(*now).c_str());
        return true;
    }
    // Also reached when the recording has a pose and this run has no such body, which is a
    // difference like any other and prints "(none)".
    std::printf("  %s: ended at %s, the recording at %s\n", body, now ? FormatPose(*now).c_str() : "(none)",
                recorded ? FormatPose(*recorded).c_str() : "(none)");
    return false;
}

}  // namespace

std::string ReplayOptionMistake(const ReplayOptions& options, bool levelGiven, bool scenarios) {
    if (options.Record.empty() && options.Replay.empty()) return {};
    if (!options.Record.empty() && !options.Replay.empty())
        return "--record and --replay cannot be used together";
    if (scenarios) return "--record and --replay cannot be used with --scenario";
    // Only a replay brings its own level; a recording may be made on a level chosen by the other
    // options.
    if (!options.Replay.empty() && levelGiven)
        return "--replay drives the level its file names: leave out --mode, --level, --truck, --trailer and "
               "--cargo";
    return {};
}

// The checks that need only the parsed file come first, the scene's build last. Truck, trailer and
// cargo numbers are not judged here: StartLevel tests them against the menu.
RecordOrReplay::RecordOrReplay(ReplayOptions options) : options_(std::move(options)) {
    if (options_.Replay.empty()) return;
    replay_ = ReadReplay(options_.Replay);
    const ReplayFile& r = *replay_;
    const std::string name = engine::Printable(options_.Replay);
    if (r.Scene != game::kDrivingScene)
        throw ReplayFileError(name + ": recorded in the scene " + engine::Printable(r.Scene) +
                              ", which this game does not drive in");
    if (r.Level < 1 || r.Level > game::kLevelsPerMode)
        throw ReplayFileError(name + ": there is no level " + std::to_string(r.Level) + " (levels 1 to 16)");
    if (r.Attempts.empty()) throw ReplayFileError(name + ": the file holds no attempt to replay");
    // Recorded steps are only controls, so they lead to the same place only in the same scene. The
    // name can be printed as it stands here, since it has just been found equal to kDrivingScene.
    if (DrivingSceneBuild(engine::Application::LoadBuildList(engine::Application::DefaultBuildList())) !=
        r.SceneBuild)
        throw ReplayFileError(name + ": recorded in another build of the scene " + r.Scene +
                              " (the game has changed since): it cannot be replayed here");
}

// Defined here because the header only declares DriveRecorder and DriveReplayer, and unique_ptr
// needs the complete types to delete them.
RecordOrReplay::~RecordOrReplay() = default;

QuickStart RecordOrReplay::Start() const {
    QuickStart start;
    if (!replay_) return start;
    start.Offroad = replay_->Offroad;
    start.Level = replay_->Level;
    start.Truck = replay_->Truck;
    start.Trailer = replay_->Trailer;
    start.Cargo = replay_->Cargo;
    // Lifts the ownership and level locks of this data folder; StartLevel's range checks still
    // apply.
    start.UnlockAll = true;
    return start;
}

void RecordOrReplay::Attach(engine::World& world) {
    if (replay_) {
        engine::Random::Seed(replay_->Seed);
        // A replay is watched, not played: the tutorial picture would cover the view.
        world.Store().SetInt(game::keys::Tutorial, 1);
        replayer_ = std::make_unique<DriveReplayer>(world, *replay_);
        return;
    }
    if (options_.Record.empty()) return;
    const std::uint32_t seed = std::random_device{}();
    // The generator and the recorder get the same seed: a replay can draw the same random numbers
    // only if its file carries the one used here.
    engine::Random::Seed(seed);
    recorder_ = std::make_unique<DriveRecorder>(world, seed);
}

std::string RecordOrReplay::Refused(const std::string& why) const {
    return replay_ ? engine::Printable(options_.Replay) + ": " + why : why;
}

// False while recording and before Attach, as there is no replayer then.
bool RecordOrReplay::Done() const {
    return replayer_ && replayer_->Finished();
}

// In seconds: 3000 steps are 60 s of game time, 6000 s at a hundredth of the speed, so 6060 with
// the minute added. Without a replay it is 0.
double RecordOrReplay::LongestReplay() const {
    constexpr double kStep = 0.02;
    constexpr double kSlowestScale = 0.01;
    return replay_ ? static_cast<double>(replay_->StepCount()) * kStep / kSlowestScale + 60 : 0;
}

// A recording that reached its limit is still saved and counts as a success; only a failed save
// gives 1.
int RecordOrReplay::Finish() {
    if (recorder_) {
        try {
            recorder_->Save(options_.Record);
        } catch (const ReplayFileError& e) {
            std::fprintf(stderr, "haulage: %s\n", e.what());
            return 1;
        }
        const ReplayFile& r = recorder_->Recording();
        std::printf("recorded %llu steps in %zu attempts to %s%s\n",
                    static_cast<unsigned long long>(r.StepCount()), r.Attempts.size(),
                    options_.Record.c_str(),
                    recorder_->Full() ? " (the most a replay holds: recording stopped there)" : "");
        return 0;
    }
    if (!replayer_) return 0;
    const unsigned long long total = replay_->StepCount();
    // Poses taken partway belong to another moment than the recorded end, so they are not
    // compared.
    if (!replayer_->Finished()) {
        std::printf("replay %s: stopped after %llu of %llu steps\n", options_.Replay.c_str(),
                    static_cast<unsigned long long>(replayer_->StepsRun()), total);
        return 1;
    }
    std::printf("replay %s: %llu steps in %zu attempts\n", options_.Replay.c_str(), total,
                replay_->Attempts.size());
    // Both results are taken before they are combined, so the trailer's line is printed even when
    // the truck already differs.
    const bool truck = Compare("truck", replayer_->TruckEnd(), replay_->TruckEnd);
    const bool trailer = Compare("trailer", replayer_->TrailerEnd(), replay_->TrailerEnd);
    if (truck && trailer) return 0;
    std::printf("replay %s: the run did not end where the recording did\n", options_.Replay.c_str());
    return 1;
}
