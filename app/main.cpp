// The game binary: runs the game in a window, or headless for a few seconds (printing what the
// screen shows), or runs scenario scripts.

#include <algorithm>
#include <chrono>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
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
#include "engine/base/display_mode.h"
#include "engine/base/log.h"
#include "engine/base/log_file.h"
#include "engine/base/printable.h"
#include "engine/base/resources.h"
#include "engine/base/screen.h"
#include "engine/core/world.h"
#include "engine/render/render_settings.h"
#include "engine/scenario/scenario_runner.h"
#include "engine/store/data_folder_lock.h"
#include "engine/store/settings_store.h"
#include "engine/ui/translation.h"
#include "engine/ui/ui_system.h"
#include "game/menu/main_ui.h"
#include "game/state/game_state.h"
#include "game/state/settings_keys.h"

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

// The window's full screen: the command line's for this run, else the player's stored choice.
engine::WindowOptions WindowOptionsFor(const CommandLine& cl, const engine::SettingsStore& store) {
    engine::WindowOptions options;
    if (cl.screenSize) {
        options.Width = cl.screenSize->Width;
        options.Height = cl.screenSize->Height;
    }
    options.Fullscreen = cl.fullscreen.value_or(store.GetInt(game::keys::Fullscreen) == 1);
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

// Hands the heap's free pages back to the system a little while after each scene's load: the load's
// passing data (the scene file's text and tree) and the graphics driver's first compiles of the
// scene's shaders leave much of the heap free but still resident, which the allocator keeps unless
// asked. From then on it looks every few seconds and trims again while much of the heap lies free:
// the driver goes on compiling for what a level first shows later (the tutorial's card going, the
// first shadows of the rig on the move), and each compile's working memory is freed but kept.
class HeapTrim {
public:
    void AfterFrame(engine::World& world) {
        const engine::Scene* scene = world.ActiveScene();
        const double now = world.GetClock().RealTime();
        if (scene != scene_) {
            scene_ = scene;
            frames_ = 0;
        }
        if (++frames_ == kFramesAfterLoad) {
            Trim(now);
            return;
        }
        if (frames_ > kFramesAfterLoad && now - lastLook_ >= kSecondsBetweenLooks) {
            lastLook_ = now;
#if defined(__GLIBC__)
            if (mallinfo2().fordblks >= kFreeWorthTrimming) Trim(now);
#endif
        }
    }

private:
    void Trim(double now) {
        lastLook_ = now;
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    }

    // By then the level's opening has drawn what the scene shows at its start.
    static constexpr int kFramesAfterLoad = 60;
    static constexpr double kSecondsBetweenLooks = 2;
#if defined(__GLIBC__)
    // Less than this lying free is the frame's own coming and going, taken again at once.
    static constexpr std::size_t kFreeWorthTrimming = std::size_t{3} << 20;
#endif
    const engine::Scene* scene_ = nullptr;
    int frames_ = 0;
    double lastLook_ = 0;
};

// Seconds from the program's start to its first drawn frame (the splash screen's, when it starts
// on the menu), to the first frame of the menu itself once the splash is gone, and to the first
// click a button took.
class StartTimings {
public:
    explicit StartTimings(std::chrono::steady_clock::time_point start) : start_(start) {}

    void AfterFrame(const engine::World& world, int clicksTaken) {
        const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        if (!drawn_) {
            drawn_ = true;
            std::printf("timings: first frame drawn %.3f s after start\n", now);
        }
        if (!menuShown_ && MenuShown(world)) {
            menuShown_ = true;
            std::printf("timings: menu's first frame drawn %.3f s after start\n", now);
        }
        if (!clicked_ && clicksTaken > 0) {
            clicked_ = true;
            std::printf("timings: first click taken %.3f s after start\n", now);
        }
        std::fflush(stdout);
    }

private:
    // The garage's pages show, the splash screen over them gone.
    static bool MenuShown(const engine::World& world) {
        const auto* menu = world.FindObjectOfType<game::MainUI>();
        return menu && menu->LoadingMainScreen && !menu->LoadingMainScreen->ActiveInHierarchy();
    }

    std::chrono::steady_clock::time_point start_;
    bool drawn_ = false;
    bool menuShown_ = false;
    bool clicked_ = false;
};

using Clock = std::chrono::steady_clock;

// A frame longer than this (a stall, a debugger) counts as this long: the game slows down for it
// instead of running a burst of physics steps that would make the next frame longer still.
constexpr double kLongestFrame = 0.1;
// With vsync in effect the swap waits for the display; without it (or with a display that only
// says so) frames are held to this rate, so a fast machine does not spin.
constexpr double kShortestFrame = 1.0 / 240.0;
// A frame cut short to end at a scripted moment ends within rounding of it.
constexpr double kMomentSlack = 1e-9;

double SecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

std::unique_ptr<engine::GameWindow> OpenWindow(const CommandLine& cl, const engine::SettingsStore& store) {
    try {
        return std::make_unique<engine::GameWindow>(WindowOptionsFor(cl, store));
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string(e.what()) + " (--headless runs without a window)");
    }
}

void PaintSkies(engine::WindowRenderer& renderer) {
    renderer.Scene().SetSkyColour("sky/day", {0.52f, 0.7f, 0.92f, 1});
    renderer.Scene().SetSkyColour("sky/night", {0.02f, 0.03f, 0.09f, 1});
}

// The rewarded video is drawn over the scene and takes the pointer while it plays.
void ShowVideoAds(engine::GameWindow& window, engine::WindowRenderer& renderer,
                  engine::VideoAdScreen& video) {
    renderer.SetVideoAd(&video);
    window.SetPointerFilter([&video](const engine::PointerEvent& e) {
        return video.TakePointer(e, engine::Screen::Width(), engine::Screen::Height());
    });
}

template <class Moment>
std::vector<Moment> InTimeOrder(std::vector<Moment> moments) {
    std::stable_sort(moments.begin(), moments.end(),
                     [](const Moment& a, const Moment& b) { return a.At < b.At; });
    return moments;
}

// The clicks, keys, losses of focus and drags a window run plays by itself through the window's own
// event queue, each at its moment of the run.
class ScriptedInput {
public:
    explicit ScriptedInput(const CommandLine& cl)
        : clicks_(InTimeOrder(cl.clicks)),
          keyMoments_(InTimeOrder(KeyMoments(cl.keys))),
          focusLosses_(cl.focusLosses),
          drags_(cl.drags) {
        std::ranges::sort(focusLosses_);
    }

    void BeforeFrame(engine::GameWindow& window, double runTime) {
        for (; clicksMade_ < clicks_.size() && clicks_[clicksMade_].At <= runTime + kMomentSlack;
             ++clicksMade_)
            window.InjectClick(clicks_[clicksMade_].X, clicks_[clicksMade_].Y);
        PressKeys(window, runTime);
        for (; focusLossesMade_ < focusLosses_.size() &&
               focusLosses_[focusLossesMade_] <= runTime + kMomentSlack;
             ++focusLossesMade_)
            window.InjectFocusLoss();
        drags_.BeforeFrame(window, runTime);
    }

    // The first click, key or loss of focus still to come after `runTime`. A run's frame ends
    // there, so that it comes at its own moment of the game's clock and not a slow frame later:
    // the keyboard's drive to a parking place then stops where it stops at any frame rate.
    [[nodiscard]] std::optional<double> NextMoment(double runTime) const {
        std::optional<double> next;
        auto consider = [&](double at) {
            if (at > runTime && (!next || at < *next)) next = at;
        };
        if (clicksMade_ < clicks_.size()) consider(clicks_[clicksMade_].At);
        for (size_t k = keysMade_; k < keyMoments_.size(); ++k)
            consider(keyMoments_[k].At);
        if (focusLossesMade_ < focusLosses_.size()) consider(focusLosses_[focusLossesMade_]);
        return next;
    }

private:
    // Each key as two moments, down and up; a tap goes up a frame after it went down.
    struct KeyMoment {
        std::string Name;
        double At;
        bool Down;
    };

    static std::vector<KeyMoment> KeyMoments(const std::vector<ScriptedKey>& keys) {
        std::vector<KeyMoment> moments;
        for (const ScriptedKey& k : keys) {
            moments.push_back({k.Name, k.At, true});
            moments.push_back({k.Name, k.Until.value_or(k.At), false});
        }
        return moments;
    }

    // A key goes up no sooner than the frame after it went down, so every press is seen.
    void PressKeys(engine::GameWindow& window, double runTime) {
        bool keyWentDown = false;
        for (; keysMade_ < keyMoments_.size() && keyMoments_[keysMade_].At <= runTime + kMomentSlack;
             ++keysMade_) {
            const KeyMoment& moment = keyMoments_[keysMade_];
            if (!moment.Down && keyWentDown) break;
            window.InjectKey(moment.Name, moment.Down);
            keyWentDown = keyWentDown || moment.Down;
        }
    }

    std::vector<ScriptedClick> clicks_;
    std::vector<KeyMoment> keyMoments_;
    std::vector<double> focusLosses_;
    DragPlayer drags_;
    size_t clicksMade_ = 0, keysMade_ = 0, focusLossesMade_ = 0;
};

// False, having said so, when the picture cannot be written.
bool SaveScreenshot(engine::WindowRenderer& renderer, const std::string& file) {
    if (renderer.SaveScreenshot(file)) return true;
    std::fprintf(stderr, "haulage: the screenshot %s cannot be written\n", file.c_str());
    return false;
}

// The screenshots a window run saves at moments of its run, going on after each.
class ScriptedShots {
public:
    explicit ScriptedShots(const std::vector<ScriptedShot>& shots) : shots_(InTimeOrder(shots)) {}

    // Saves the ones due; false when one cannot be written.
    bool AfterFrame(engine::WindowRenderer& renderer, double runTime) {
        for (; made_ < shots_.size() && shots_[made_].At <= runTime; ++made_)
            if (!SaveScreenshot(renderer, shots_[made_].File)) return false;
        return true;
    }

private:
    std::vector<ScriptedShot> shots_;
    size_t made_ = 0;
};

// The wall clock of a window run's frames: the real time each one stands for, and how many were
// drawn per second over the run and over its last two thirds, once the start, the scene's load and
// its opening are behind.
class FrameClock {
public:
    explicit FrameClock(double runSeconds) : steadyFrom_(runSeconds / 3) {}

    void Begin() {
        last_ = Clock::now();
        begun_ = Clock::now();
    }

    // The real step of the frame that begins at `start`.
    double Step(Clock::time_point start) {
        const double step = std::min(SecondsBetween(last_, start), kLongestFrame);
        last_ = start;
        return step;
    }

    void Counted(double runTime) {
        ++frames_;
        if (steadyBegun_)
            ++steadyFrames_;
        else if (runTime >= steadyFrom_)
            steadyBegun_ = Clock::now();
    }

    void PrintRate() const {
        const auto now = Clock::now();
        const double wall = SecondsBetween(begun_, now);
        const double steady = steadyBegun_ ? SecondsBetween(*steadyBegun_, now) : 0;
        std::printf(
            "window: %llu frames in %.1f s, %.0f per second; %.1f per second over its last two "
            "thirds\n",
            static_cast<unsigned long long>(frames_), wall, static_cast<double>(frames_) / wall,
            steady > 0 ? static_cast<double>(steadyFrames_) / steady : 0.0);
    }

private:
    double steadyFrom_;
    Clock::time_point last_;
    Clock::time_point begun_;
    std::uint64_t frames_ = 0;
    std::uint64_t steadyFrames_ = 0;
    std::optional<Clock::time_point> steadyBegun_;
};

// A run in the game's window: until the player quits, a replay has run its steps, or --seconds
// (or a last screenshot) end it.
class WindowRun {
public:
    WindowRun(const CommandLine& cl, RecordOrReplay& replay, Clock::time_point started)
        : cl_(cl),
          replay_(replay),
          timings_(started),
          session_(SessionOptions(cl)),
          window_(OpenWindow(cl, session_.GetWorld().Store())),
          renderer_(session_.GetWorld(), *window_),
          video_(session_.GetPlatform().Ads().RewardedVideo()),
          quality_(cl.quality),
          input_(cl),
          shots_(cl.shots),
          clock_(cl.seconds) {
        PaintSkies(renderer_);
        sound_ = engine::MixerOutput::OpenOrSilence(session_.GetWorld());
        ShowVideoAds(*window_, renderer_, video_);
    }

    int Run() {
        if (const auto status = Begin(session_, cl_, 0, replay_)) return *status;
        // The menu's splash lasts seconds of the player's time, in which the driving scene is read
        // on a thread of its own. A headless run passes its splash in a millisecond: there the
        // thread would only add its start and a second read of the file to the first level's load.
        if (!cl_.start) session_.GetWorld().ReadAheadScenes();
        // The level given on the command line holds for the run: the game applies its stored setting
        // as each scene starts (in the frame after its load), and the command line's is put back after.
        quality_.AfterFrame(session_.GetWorld());
        // In a window the player's links reach the desktop's opener.
        engine::LinkOpener::SetMode(engine::LinkOpener::Mode::Launch);
        clock_.Begin();
        while (!engine::Application::QuitRequested() && !replay_.Done()) {
            input_.BeforeFrame(*window_, runTime_);
            video_.Update(session_.GetWorld().GetClock().RealTime());
            if (!window_->PumpEvents()) break;
            RememberFullscreen();
            engine::LinkOpener::ReapFinished();
            const auto start = Clock::now();
            if (const auto status = Frame(start)) return *status;
            window_->Swap();
            if (cl_.timings)
                timings_.AfterFrame(session_.GetWorld(), session_.GetPlatform().Ui().ClicksTaken());
            std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<double>(kShortestFrame)));
        }
        return replay_.Finish();
    }

private:
    // A change of full screen in the run (F11, the settings page) is the player's choice for the
    // next runs too, in the driving scene as in the menu; the command line's holds for its run only.
    void RememberFullscreen() {
        const bool fullscreen = engine::DisplayMode::Fullscreen();
        if (fullscreen == fullscreen_) return;
        fullscreen_ = fullscreen;
        session_.GetWorld().Store().SetInt(game::keys::Fullscreen, fullscreen ? 1 : 2);
    }

    // The frame that begins at `start`; the run's exit status when the run ends with it.
    std::optional<int> Frame(Clock::time_point start) {
        double step = clock_.Step(start);
        if (const auto next = input_.NextMoment(runTime_)) step = std::min(step, *next - runTime_);
        session_.Frame(step);
        if (const auto status = LevelNotStarted(cl_, session_.GetWorld())) return status;
        runTime_ += step;
        clock_.Counted(runTime_);
        quality_.AfterFrame(session_.GetWorld());
        heap_.AfterFrame(session_.GetWorld());
        if (!shots_.AfterFrame(renderer_, runTime_)) return 1;
        if (!TimeIsUp()) return std::nullopt;
        if (!cl_.screenshot.empty() && !SaveScreenshot(renderer_, cl_.screenshot)) return 1;
        clock_.PrintRate();
        return replay_.Finish();
    }

    [[nodiscard]] bool TimeIsUp() const {
        return (cl_.secondsGiven || !cl_.screenshot.empty()) && runTime_ >= cl_.seconds;
    }

    const CommandLine& cl_;
    RecordOrReplay& replay_;
    StartTimings timings_;
    engine::AppSession session_;
    std::unique_ptr<engine::GameWindow> window_;
    engine::WindowRenderer renderer_;
    std::unique_ptr<engine::MixerOutput> sound_;
    engine::VideoAdScreen video_;
    QualityOverride quality_;
    HeapTrim heap_;
    ScriptedInput input_;
    ScriptedShots shots_;
    FrameClock clock_;
    bool fullscreen_ = engine::DisplayMode::Fullscreen();
    double runTime_ = 0;
};

int RunWindowed(const CommandLine& cl, RecordOrReplay& replay, Clock::time_point started) {
    WindowRun run(cl, replay, started);
    return run.Run();
}

// The diagnostic lines go to the log file; the terminal sees only warnings and errors, unless
// --verbose asks for everything.
void OpenLog(const CommandLine& cl) {
    engine::Log::SetVerbose(cl.verbose);
    (void)engine::Log::OpenFile(engine::LogFile::DefaultPath(kAppName));
}

// The interface speaks the language --lang names, else the environment's; one without a catalogue,
// or whose catalogue cannot be read, leaves it in English, saying so.
void ChooseLanguage(const CommandLine& cl) {
    const std::filesystem::path folder = engine::Resources::Resolve("po");
    const std::vector<std::string> available = engine::Translation::Languages(folder);
    const std::string language = cl.language.empty() ? engine::Translation::FromEnvironment(available)
                                                     : engine::Translation::Match(cl.language, available);
    if (!cl.language.empty() && language.empty() && cl.language.substr(0, 2) != "en") {
        std::string have;
        for (const std::string& code : available)
            have += ", " + code;
        engine::Log::Warning("no translation for --lang " + engine::Printable(cl.language) + " (en" + have +
                             "); the interface stays in English");
    }
    try {
        engine::Translation::Use(folder, language);
    } catch (const std::runtime_error& e) {
        engine::Log::Warning(std::string(e.what()) + "; the interface stays in English");
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    CommandLine cl = ParseCommandLine(argc, argv);
    if (!cl.error.empty()) {
        // The mistake alone, where the error goes; the whole list is one option away.
        std::fprintf(stderr, "haulage: %s\ntry 'haulage --help'\n", cl.error.c_str());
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
        ChooseLanguage(cl);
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
