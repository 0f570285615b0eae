// The game binary: runs the game in a window, or headless for a few seconds (printing what the
// screen shows), or runs scenario scripts.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/autopilot_run.h"
#include "app/command_line.h"
#include "app/quick_start.h"
#include "app/record_or_replay.h"
#include "app/replay_file.h"
#include "app/screen_report.h"
#include "app/scripted_drag.h"
#include "engine/ads/ad_service.h"
#include "engine/app/app_session.h"
#include "engine/app/application.h"
#include "engine/app/frame_pacer.h"
#include "engine/app/game_window.h"
#include "engine/app/link_opener.h"
#include "engine/app/platform.h"
#include "engine/app/video_ad_screen.h"
#include "engine/app/window_renderer.h"
#include "engine/audio/mixer_output.h"
#include "engine/base/log.h"
#include "engine/base/log_file.h"
#include "engine/base/screen.h"
#include "engine/core/world.h"
#include "engine/render/render_settings.h"
#include "engine/scenario/scenario_runner.h"
#include "engine/store/data_folder_lock.h"
#include "engine/ui/ui_system.h"
#include "game/state/game_state.h"

namespace {

// Names the player's data folder and the scenario runner's temporary folders.
constexpr const char* kAppName = "haulage";

void PrintUsage() {
    std::fputs(Usage().c_str(), stdout);
}

AutopilotPlan AutopilotPlanOf(const CommandLine& cl) {
    AutopilotPlan plan;
    plan.IconFeed = cl.iconFeed;
    plan.NoStop = cl.noStop;
    plan.PopUpFeed = cl.popUpFeed;
    plan.Record = cl.replay.Record;
    plan.CameraReport = cl.cameraReport;
    if (!cl.start) return plan;
    if (cl.modeGiven) plan.Offroad = cl.start->Offroad;
    if (cl.levelGiven) plan.Level = cl.start->Level;
    plan.Truck = cl.start->Truck;
    plan.Trailer = cl.start->Trailer;
    plan.Cargo = cl.start->Cargo;
    return plan;
}

engine::AppOptions SessionOptions(const CommandLine& cl) {
    engine::AppOptions options;
    options.AppName = kAppName;
    options.DataDir = cl.dataDir;
    options.InMemoryStore = !cl.replay.Replay.empty();
    game::ResetGameState();
    return options;
}

// Builds the menu and runs its first frame, which restores the current truck and trailer that the
// lists and a quick start read; then the lists or the quick start. An exit status when the run is
// over already, else nothing.
std::optional<int> Begin(engine::AppSession& session, const CommandLine& cl, double firstStep,
                         RecordOrReplay& replay) {
    replay.Attach(session.GetWorld());
    // The feeds are given to the manager as the menu scene is built, before it starts downloading.
    session.GetWorld().AddOverride({"CrossPromotionManager", "IconAdXmlFileLink", cl.iconFeed});
    session.GetWorld().AddOverride({"CrossPromotionManager", "PopUpAdXmlFileLink", cl.popUpFeed});
    session.Launch();
    session.Frame(firstStep);
    if (cl.listTrucks || cl.listTrailers || cl.listLevels) {
        if (cl.listTrucks) PrintTrucks(session.GetWorld());
        if (cl.listTrailers) PrintTrailers(session.GetWorld());
        if (cl.listLevels) PrintLevels(session.GetWorld());
        return 0;
    }
    if (cl.start) {
        if (const std::string refused = StartLevel(session.GetWorld(), *cl.start); !refused.empty()) {
            std::fprintf(stderr, "haulage: %s\n", replay.Refused(refused).c_str());
            return 2;
        }
    }
    return std::nullopt;
}

// A level the command line started whose scene cannot be loaded: the run ends, naming the file,
// where the menu would have gone on under it as if the level were being driven.
std::optional<int> LevelNotStarted(const CommandLine& cl, const engine::World& world) {
    if (!cl.start || world.LoadFailure().empty()) return std::nullopt;
    std::fprintf(stderr, "haulage: the level cannot start: %s\n", world.LoadFailure().c_str());
    return 1;
}

int RunHeadless(const CommandLine& cl, RecordOrReplay& replay) {
    engine::AppSession session(SessionOptions(cl));
    const double step = 1.0 / 60.0;
    if (const auto status = Begin(session, cl, step, replay)) return *status;
    engine::FramePacer pacer(session.GetPlatform().Http());
    // A replay runs to its last step, whatever --seconds says.
    const double seconds = replay.Replaying() ? replay.LongestReplay() : cl.seconds;
    for (double t = step; t < seconds && !replay.Done() && !engine::Application::QuitRequested(); t += step) {
        session.Frame(step);
        if (const auto status = LevelNotStarted(cl, session.GetWorld())) return *status;
        pacer.AfterFrame(session.GetWorld().GetClock().RealTime());
    }
    PrintScreenReport(session.GetWorld());
    return replay.Finish();
}

engine::WindowOptions WindowOptionsFor(const CommandLine& cl) {
    engine::WindowOptions options;
    if (cl.screenSize) {
        options.Width = cl.screenSize->Width;
        options.Height = cl.screenSize->Height;
    }
    options.Fullscreen = cl.fullscreen.value_or(false);
    return options;
}

// Puts a graphics level back after every scene start.
class QualityOverride {
public:
    explicit QualityOverride(std::optional<int> level) : level_(level) {}

    void AfterFrame(const engine::World& world) {
        if (!level_) return;
        const engine::Scene* scene = world.ActiveScene();
        if (scene != scene_) {
            scene_ = scene;
            startPending_ = true;
            return;
        }
        if (startPending_) engine::RenderSettings::SetQualityLevel(*level_);
        startPending_ = false;
    }

private:
    std::optional<int> level_;
    const engine::Scene* scene_ = nullptr;
    bool startPending_ = true;
};

// Seconds from the program's start to its first drawn frame and to the first click a button took.
class StartTimings {
public:
    explicit StartTimings(std::chrono::steady_clock::time_point start) : start_(start) {}

    void AfterFrame(int clicksTaken) {
        const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        if (!drawn_) {
            drawn_ = true;
            std::printf("timings: first frame drawn %.3f s after start\n", now);
        }
        if (!clicked_ && clicksTaken > 0) {
            clicked_ = true;
            std::printf("timings: first click taken %.3f s after start\n", now);
        }
        std::fflush(stdout);
    }

private:
    std::chrono::steady_clock::time_point start_;
    bool drawn_ = false;
    bool clicked_ = false;
};

// A frame longer than this (a stall, a debugger) counts as this long: the game slows down for it
// instead of running a burst of physics steps that would make the next frame longer still.
constexpr double kLongestFrame = 0.1;
// With vsync in effect the swap waits for the display; without it (or with a display that only
// says so) frames are held to this rate, so a fast machine does not spin.
constexpr double kShortestFrame = 1.0 / 240.0;

// The game goes on silent on a machine without a sound device.
std::unique_ptr<engine::MixerOutput> OpenSound(engine::World& world) {
    try {
        return std::make_unique<engine::MixerOutput>(world);
    } catch (const std::runtime_error& e) {
        engine::Log::Warning(std::string("audio: ") + e.what() + "; the game runs silent");
        return nullptr;
    }
}

int RunWindowed(const CommandLine& cl, RecordOrReplay& replay,
                std::chrono::steady_clock::time_point started) {
    StartTimings timings(started);
    engine::AppSession session(SessionOptions(cl));
    std::optional<engine::GameWindow> opened;
    try {
        opened.emplace(WindowOptionsFor(cl));
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string(e.what()) + " (--headless runs without a window)");
    }
    engine::GameWindow& window = *opened;
    engine::WindowRenderer renderer(session.GetWorld(), window);
    renderer.Scene().SetSkyColour("sky/day", {0.52f, 0.7f, 0.92f, 1});
    renderer.Scene().SetSkyColour("sky/night", {0.02f, 0.03f, 0.09f, 1});
    const std::unique_ptr<engine::MixerOutput> sound = OpenSound(session.GetWorld());
    engine::VideoAdScreen video(session.GetPlatform().Ads().RewardedVideo());
    renderer.SetVideoAd(&video);
    window.SetPointerFilter([&video](const engine::PointerEvent& e) {
        return video.TakePointer(e, engine::Screen::Width(), engine::Screen::Height());
    });
    if (const auto status = Begin(session, cl, 0, replay)) return *status;
    // The level given on the command line holds for the run: the game applies its stored setting
    // as each scene starts (in the frame after its load), and the command line's is put back after.
    QualityOverride quality(cl.quality);
    quality.AfterFrame(session.GetWorld());
    std::vector<ScriptedClick> clicks = cl.clicks;
    std::stable_sort(clicks.begin(), clicks.end(),
                     [](const ScriptedClick& a, const ScriptedClick& b) { return a.At < b.At; });
    // Each key as two moments, down and up; a tap goes up a frame after it went down.
    struct KeyMoment {
        std::string Name;
        double At;
        bool Down;
    };
    std::vector<KeyMoment> keyMoments;
    for (const ScriptedKey& k : cl.keys) {
        keyMoments.push_back({k.Name, k.At, true});
        keyMoments.push_back({k.Name, k.Until.value_or(k.At), false});
    }
    std::stable_sort(keyMoments.begin(), keyMoments.end(),
                     [](const KeyMoment& a, const KeyMoment& b) { return a.At < b.At; });
    std::vector<ScriptedShot> shots = cl.shots;
    std::stable_sort(shots.begin(), shots.end(),
                     [](const ScriptedShot& a, const ScriptedShot& b) { return a.At < b.At; });
    DragPlayer drags(cl.drags);
    std::vector<double> focusLosses = cl.focusLosses;
    std::ranges::sort(focusLosses);
    size_t keysMade = 0, shotsMade = 0, focusLossesMade = 0;
    // In a window the player's links reach the desktop's opener.
    engine::LinkOpener::SetMode(engine::LinkOpener::Mode::Launch);
    bool keyWentDown = false;

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    double runTime = 0;
    size_t clicksMade = 0;
    std::uint64_t frames = 0;
    const auto begun = Clock::now();
    // The rate once the start, the scene's load and its opening are behind: over the run's last two
    // thirds.
    std::uint64_t steadyFrames = 0;
    std::optional<Clock::time_point> steadyBegun;
    while (!engine::Application::QuitRequested() && !replay.Done()) {
        for (; clicksMade < clicks.size() && clicks[clicksMade].At <= runTime; ++clicksMade)
            window.InjectClick(clicks[clicksMade].X, clicks[clicksMade].Y);
        // A key goes up no sooner than the frame after it went down, so every press is seen.
        keyWentDown = false;
        for (; keysMade < keyMoments.size() && keyMoments[keysMade].At <= runTime; ++keysMade) {
            if (!keyMoments[keysMade].Down && keyWentDown) break;
            window.InjectKey(keyMoments[keysMade].Name, keyMoments[keysMade].Down);
            keyWentDown = keyWentDown || keyMoments[keysMade].Down;
        }
        for (; focusLossesMade < focusLosses.size() && focusLosses[focusLossesMade] <= runTime;
             ++focusLossesMade)
            window.InjectFocusLoss();
        drags.BeforeFrame(window, runTime);
        video.Update(session.GetWorld().GetClock().RealTime());
        if (!window.PumpEvents()) break;
        engine::LinkOpener::ReapFinished();
        const auto start = Clock::now();
        const double step = std::min(std::chrono::duration<double>(start - last).count(), kLongestFrame);
        last = start;
        session.Frame(step);
        if (const auto status = LevelNotStarted(cl, session.GetWorld())) return *status;
        runTime += step;
        ++frames;
        if (steadyBegun)
            ++steadyFrames;
        else if (runTime >= cl.seconds / 3)
            steadyBegun = Clock::now();
        quality.AfterFrame(session.GetWorld());
        for (; shotsMade < shots.size() && shots[shotsMade].At <= runTime; ++shotsMade)
            if (!renderer.SaveScreenshot(shots[shotsMade].File)) {
                std::fprintf(stderr, "haulage: the screenshot %s cannot be written\n",
                             shots[shotsMade].File.c_str());
                return 1;
            }
        if (cl.secondsGiven || !cl.screenshot.empty()) {
            if (runTime >= cl.seconds) {
                if (!cl.screenshot.empty() && !renderer.SaveScreenshot(cl.screenshot)) {
                    std::fprintf(stderr, "haulage: the screenshot %s cannot be written\n",
                                 cl.screenshot.c_str());
                    return 1;
                }
                const auto now = Clock::now();
                const double wall = std::chrono::duration<double>(now - begun).count();
                const double steady =
                    steadyBegun ? std::chrono::duration<double>(now - *steadyBegun).count() : 0;
                std::printf(
                    "window: %llu frames in %.1f s, %.0f per second; %.1f per second over its last two "
                    "thirds\n",
                    static_cast<unsigned long long>(frames), wall, static_cast<double>(frames) / wall,
                    steady > 0 ? static_cast<double>(steadyFrames) / steady : 0.0);
                return replay.Finish();
            }
        }
        window.Swap();
        if (cl.timings) timings.AfterFrame(session.GetPlatform().Ui().ClicksTaken());
        std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(kShortestFrame)));
    }
    return replay.Finish();
}

// The diagnostic lines go to the log file; the terminal sees only warnings and errors, unless
// --verbose asks for everything.
void OpenLog(const CommandLine& cl) {
    engine::Log::SetVerbose(cl.verbose);
    (void)engine::Log::OpenFile(engine::LogFile::DefaultPath(kAppName));
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    CommandLine cl = ParseCommandLine(argc, argv);
    if (!cl.error.empty()) {
        std::fprintf(stderr, "haulage: %s\n", cl.error.c_str());
        PrintUsage();
        return 2;
    }
    if (cl.help) {
        PrintUsage();
        return 0;
    }
    if (cl.version) {
        std::printf("%s %s\n", kAppName, HAULAGE_VERSION);
        return 0;
    }
    try {
        // Scenario scripts count their lines in memory and leave the player's log alone.
        if (cl.scenarios.empty()) OpenLog(cl);
        if (!cl.scenarios.empty()) {
            engine::ScenarioRunner runner(kAppName, game::ResetGameState, std::cout);
            return runner.RunAll(cl.scenarios);
        }
        if (cl.autopilot) return RunAutopilot(AutopilotPlanOf(cl));
        RecordOrReplay replay(cl.replay);
        if (replay.Replaying()) cl.start = replay.Start();
        const bool listing = cl.listTrucks || cl.listTrailers || cl.listLevels;
        if (cl.headless || listing) return RunHeadless(cl, replay);
        return RunWindowed(cl, replay, started);
    } catch (const ReplayFileError& e) {
        // Nothing has run: the replay file is at fault, as a mistake on the command line would be.
        std::fprintf(stderr, "haulage: %s\n", e.what());
        return 2;
    } catch (const engine::DataFolderUnavailable& e) {
        // Refused before anything was read or written: the player's data is as the other left it.
        std::fprintf(stderr, "haulage: %s (--data-dir DIR)\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "haulage: %s\n", e.what());
        return 1;
    }
}
