#include "app/autopilot_run.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/drive_recorder.h"
#include "app/quick_start.h"
#include "app/replay_file.h"
#include "engine/app/app_session.h"
#include "engine/base/random.h"
#include "engine/core/world.h"
#include "game/autopilot/autopilot.h"
#include "game/autopilot/camera_watch.h"
#include "game/state/game_state.h"
#include "game/state/levels.h"
#include "game/state/trucks.h"

namespace {

// One frame per physics step: the fixed step of the driving scene.
constexpr double kFrameStep = 0.02;
// Real seconds of frames a level may take beyond the autopilot's own timeout (the opening, the
// panels).
constexpr double kSlack = 30;
// Driving through the targets: a little over 15 km/h, so that the pass is at 15 km/h or more.
constexpr float kThroughPace = 16.5f / 3.6f;
constexpr float kKilometresPerHour = 3.6f;
// The chase camera's bar: the cab in sight in this share of a level's frames at least.
constexpr double kCabSeenShare = 0.95;

struct LevelChoice {
    bool Offroad = true;
    int Level = 1;
};

const char* ResultText(game::AutopilotReport::Result result) {
    switch (result) {
        case game::AutopilotReport::Result::Completed:
            return "completed";
        case game::AutopilotReport::Result::DroveThrough:
            return "through";
        case game::AutopilotReport::Result::Running:
        case game::AutopilotReport::Result::Failed:
            break;
    }
    return "failed";
}

// A pass through the target: how slow the truck went while its sensor was inside.
std::string ThroughText(const game::AutopilotReport& report) {
    if (!report.SlowestInTarget) return "  never in the target";
    char text[64];
    std::snprintf(text, sizeof text, "  slowest in the target %.1f km/h",
                  static_cast<double>(*report.SlowestInTarget * kKilometresPerHour));
    return text;
}

// Writes the level's recording; a file that cannot be written fails the level's run.
void SaveRecording(DriveRecorder& recorder, const std::string& file, game::AutopilotReport& report) {
    try {
        recorder.Save(file);
        std::printf("recorded %llu steps to %s\n",
                    static_cast<unsigned long long>(recorder.Recording().StepCount()), file.c_str());
    } catch (const ReplayFileError& e) {
        report.Outcome = game::AutopilotReport::Result::Failed;
        report.Why = e.what();
    }
}

// Runs one level from the garage's hand-over to its end panel. A start that the quick start
// refuses comes back with Outcome still Running and the refusal in Why.
game::AutopilotReport DriveLevel(const LevelChoice& level, const AutopilotPlan& plan, int truck, int trailer,
                                 game::CameraWatch& camera) {
    game::ResetGameState();
    engine::AppOptions options;
    options.InMemoryStore = true;
    engine::AppSession session(options);
    std::optional<DriveRecorder> recorder;
    if (!plan.Record.empty()) {
        const std::uint32_t seed = std::random_device{}();
        engine::Random::Seed(seed);
        recorder.emplace(session.GetWorld(), seed);
    }
    session.GetWorld().AddOverride({"CrossPromotionManager", "IconAdXmlFileLink", plan.IconFeed});
    session.GetWorld().AddOverride({"CrossPromotionManager", "PopUpAdXmlFileLink", plan.PopUpFeed});
    session.Launch();
    session.Frame(kFrameStep);
    QuickStart start;
    start.Offroad = level.Offroad;
    start.Level = level.Level;
    start.Truck = truck;
    start.Trailer = trailer;
    start.Cargo = plan.Cargo;
    start.UnlockAll = true;
    if (std::string refused = StartLevel(session.GetWorld(), start); !refused.empty()) {
        game::AutopilotReport report;
        report.Why = std::move(refused);
        return report;
    }
    game::Autopilot::Limits limits;
    game::Autopilot pilot(limits);
    if (plan.NoStop) pilot.DriveThrough(kThroughPace);
    const double longest = limits.TimeoutSeconds + kSlack;
    // Everything the autopilot does reaches the game through the driving input (its hold and the
    // hitch control), set before each frame: a recorder of the driving input records its runs as
    // it records a player's, wrapped around this loop.
    while (!pilot.Finished() && session.GetWorld().GetClock().RealTime() < longest &&
           session.GetWorld().LoadFailure().empty()) {
        pilot.BeforeFrame(session.GetWorld());
        session.Frame(kFrameStep);
        if (plan.CameraReport) camera.AfterFrame(session.GetWorld());
    }
    game::AutopilotReport report = pilot.Report();
    if (!session.GetWorld().LoadFailure().empty()) {
        report.Outcome = game::AutopilotReport::Result::Failed;
        report.Why = "the level cannot start: " + session.GetWorld().LoadFailure();
    } else if (!pilot.Finished()) {
        report.Outcome = game::AutopilotReport::Result::Failed;
        report.Why = "timeout: the level never began or never ended";
    }
    if (recorder) SaveRecording(*recorder, plan.Record, report);
    return report;
}

// One line of the chase camera's figures; true when they meet the bar.
bool PrintCameraReport(const game::CameraReport& camera) {
    const bool good = camera.Frames > 0 && camera.CabSeenShare() >= kCabSeenShare && camera.Inside == 0;
    std::printf("        camera: cab in sight %5.1f %% of %lld frames, inside a collider in %lld%s\n",
                100 * camera.CabSeenShare(), static_cast<long long>(camera.Frames),
                static_cast<long long>(camera.Inside), good ? "" : "  too little");
    return good;
}

}  // namespace

int RunAutopilot(const AutopilotPlan& plan) {
    const int truck = plan.Truck.value_or(game::kLongestRigTruck);
    const int trailer = plan.Trailer.value_or(game::kLongestRigTrailer);
    std::vector<LevelChoice> levels;
    for (const bool offroad : {true, false}) {
        if (plan.Offroad && *plan.Offroad != offroad) continue;
        for (int level = 1; level <= game::kLevelsPerMode; ++level)
            if (!plan.Level || *plan.Level == level) levels.push_back({offroad, level});
    }
    if (!plan.Record.empty() && levels.size() != 1) {
        std::fprintf(stderr,
                     "haulage: --autopilot records one level: give --record with --mode and --level N\n");
        return 2;
    }
    const std::string rig =
        "truck " + std::to_string(truck) +
        (game::TakesNoTrailer(truck) ? std::string(" solo") : " trailer " + std::to_string(trailer));
    const auto begun = std::chrono::steady_clock::now();
    int completed = 0;
    int failed = 0;
    int passedThrough = 0;
    for (const LevelChoice& level : levels) {
        game::CameraWatch camera;
        const game::AutopilotReport report = DriveLevel(level, plan, truck, trailer, camera);
        if (report.Outcome == game::AutopilotReport::Result::Running) {
            std::fprintf(stderr, "haulage: %s\n", report.Why.c_str());
            return 2;
        }
        const bool done = report.Outcome == game::AutopilotReport::Result::Completed;
        const bool through = report.Outcome == game::AutopilotReport::Result::DroveThrough;
        passedThrough += through ? 1 : 0;
        const bool why = !done && !through;
        std::printf("%-7s level %2d  %s  %-9s %6.1f s %7.1f m  worst trailer angle %5.1f deg%s%s%s\n",
                    level.Offroad ? "offroad" : "parking", level.Level, rig.c_str(),
                    ResultText(report.Outcome), report.GameSeconds, report.Distance,
                    static_cast<double>(report.WorstTrailerAngle), why ? "  why: " : "", report.Why.c_str(),
                    plan.NoStop ? ThroughText(report).c_str() : "");
        const bool cameraGood = !plan.CameraReport || PrintCameraReport(camera.Report());
        ++(done && cameraGood ? completed : failed);
        std::fflush(stdout);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    if (plan.NoStop) {
        // The pass proves something only where it was made: a level that failed on the way is not
        // a level that a pass did not complete.
        std::printf("autopilot: %d driven through, %d completed, %d failed on the way in %.1f s\n",
                    passedThrough, completed, failed - passedThrough, wall);
        return passedThrough == static_cast<int>(levels.size()) ? 0 : 1;
    }
    std::printf("autopilot: %d completed, %d failed in %.1f s\n", completed, failed, wall);
    return failed == 0 ? 0 : 1;
}
