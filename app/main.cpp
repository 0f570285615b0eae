// The game binary: runs the game in a window, or headless for a few seconds (printing what the
// screen shows), or runs scenario scripts.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/autopilot_run.h"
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

// A click a window run makes by itself at a moment of its run (tests, demos).
struct ScriptedClick {
    float X = 0;
    float Y = 0;
    double At = 0;
};

// A key a window run presses by itself: down at At, up at Until (a tap when none is given).
struct ScriptedKey {
    std::string Name;
    double At = 0;
    std::optional<double> Until;
};

// A screenshot a window run saves at a moment of its run, going on after it.
struct ScriptedShot {
    std::string File;
    double At = 0;
};

struct CommandLine {
    bool headless = false;
    bool version = false;
    bool help = false;
    double seconds = 5;
    bool secondsGiven = false;
    // A window run saves its last frame here (it then ends after --seconds).
    std::string screenshot;
    std::vector<ScriptedClick> clicks;
    std::vector<ScriptedKey> keys;
    std::vector<ScriptedDrag> drags;
    std::vector<ScriptedShot> shots;
    std::vector<double> focusLosses;
    bool verbose = false;
    std::string dataDir;
    // House-ad feed documents; the bundled demo feed shows house ads without a network.
    std::string iconFeed = "file:houseads/icon_feed.xml";
    std::string popUpFeed = "file:houseads/popup_feed.xml";
    std::vector<std::string> scenarios;
    // Straight into a level.
    std::optional<QuickStart> start;
    bool modeGiven = false;
    // A window run prints when its first frame was drawn and its first click taken.
    bool timings = false;
    bool autopilot = false;
    bool noStop = false;
    bool cameraReport = false;
    bool levelGiven = false;
    bool allLevels = false;
    bool listTrucks = false;
    bool listTrailers = false;
    bool listLevels = false;
    std::optional<bool> fullscreen;
    std::string screenSize;
    std::optional<int> quality;
    ReplayOptions replay;
    std::string error;
};

void PrintUsage() {
    std::printf(
        "usage: haulage [options]\n"
        "  --headless              run without a window for --seconds, then print what the screen shows\n"
        "  --seconds N             how long a headless run lasts (default 5); a window closes after N\n"
        "  --screenshot FILE       a window run saves its last frame as a PNG file (ends after --seconds)\n"
        "  --click X,Y@T           a window run clicks at window pixel X,Y after T seconds (repeatable)\n"
        "  --key KEY@T[-T2]        a window run presses KEY after T seconds, held until T2 (repeatable)\n"
        "  --drag [F:]X,Y-X2,Y2@T-T2  a window run presses at X,Y at T and drags to X2,Y2 by T2 with the\n"
        "                          mouse, or with finger F of a touch screen (repeatable, at once too)\n"
        "  --screenshot FILE@T     a window run saves a PNG file after T seconds and goes on (repeatable)\n"
        "  --focus-out T           a window run loses the keyboard focus after T seconds (repeatable)\n"
        "  --timings               a window run prints when its first frame was drawn, first click taken\n"
        "  --verbose               print the diagnostic lines too (they go to the log file,\n"
        "                          $XDG_STATE_HOME/haulage/haulage.log); warnings and errors always print\n"
        "  --data-dir DIR          where the settings are kept (default $XDG_DATA_HOME/haulage)\n"
        "  --icon-feed URL         the house-ad icon feed (http, https, or file: under assets/)\n"
        "  --popup-feed URL        the house-ad pop-up feed\n"
        "  --mode offroad|parking  start straight in a level of this mode, skipping the garage\n"
        "  --level N               the level to start, 1 to 16 (default 1)\n"
        "  --truck N               the truck to drive (default: the current one in the garage)\n"
        "  --trailer N             the trailer to haul (default: the current one)\n"
        "  --cargo N               the cargo, which fixes the reward (default: the last one chosen)\n"
        "  --unlock-all            practice: every truck, trailer and level open; nothing is stored\n"
        "  --autopilot             drive levels headless by autopilot, one line each (default: every\n"
        "                          level of both modes with the longest rig; --mode, --level N|all,\n"
        "                          --truck, --trailer, --cargo choose); fails when a level is not completed\n"
        "  --no-stop               with --autopilot: drive through each target at 15 km/h or more\n"
        "                          without stopping; fails when a level is completed\n"
        "  --camera-report         with --autopilot: per level, how often the chase camera saw the cab and\n"
        "                          whether it stood inside a collider; fails below 95 %% or above 0\n"
        "  --list-trucks           the trucks with their prices and whether they are owned\n"
        "  --list-trailers         the trailers, and the cargos with their rewards\n"
        "  --list-levels           the levels of both modes, open or locked\n"
        "  --fullscreen            the window fills the screen\n"
        "  --windowed              the window is a window\n"
        "  --screensize WxH        the window's size, e.g. 1280x720\n"
        "  --quality 0|2|4         the graphics quality level\n"
        "  --record FILE           save the level's driving, step by step, to FILE when the run ends\n"
        "  --replay FILE           drive a recorded level again and check it ends where it did\n"
        "  --scenario FILE...      run acceptance scripts headless and report each\n"
        "  --version               print the version\n"
        "  --help                  print this list\n"
        "keys: Escape (or a pad's B) in the garage quits at once, without asking; in a level, Escape, a\n"
        "  pad's Start or the window losing the focus pauses it (as its pause button does)\n");
}

std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool ValidScreenSize(const std::string& text) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const auto w = ParseInt(text.substr(0, x));
    const auto h = ParseInt(text.substr(x + 1));
    return w && h && *w >= 320 && *h >= 240 && *w <= 16384 && *h <= 16384;
}

// The most seconds a run, a click's or a key's moment may be given (a little over eleven days).
constexpr double kLongestRun = 1e6;

std::optional<ScriptedClick> ParseClick(const std::string& text) {
    ScriptedClick click;
    char* end = nullptr;
    click.X = std::strtof(text.c_str(), &end);
    if (end == text.c_str() || *end != ',') return std::nullopt;
    const char* y = end + 1;
    click.Y = std::strtof(y, &end);
    if (end == y || *end != '@') return std::nullopt;
    const char* at = end + 1;
    click.At = std::strtod(at, &end);
    if (end == at || *end != '\0' || !(click.X >= 0) || !(click.Y >= 0) || !std::isfinite(click.X) ||
        !std::isfinite(click.Y) || !(click.At >= 0) || click.At > kLongestRun)
        return std::nullopt;
    return click;
}

// Refuses nan, inf and what is past the cap: a run that never ends, or ends at once, is a mistake.
std::optional<double> ParseSeconds(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !(value >= 0) || value > kLongestRun)
        return std::nullopt;
    return value;
}

std::optional<ScriptedKey> ParseKey(const std::string& text) {
    const size_t at = text.find('@');
    if (at == std::string::npos) return std::nullopt;
    ScriptedKey key;
    key.Name = text.substr(0, at);
    if (!engine::GameWindow::IsKeyName(key.Name)) return std::nullopt;
    const std::string times = text.substr(at + 1);
    const size_t dash = times.find('-');
    const auto from = ParseSeconds(times.substr(0, dash));
    if (!from) return std::nullopt;
    key.At = *from;
    if (dash != std::string::npos) {
        key.Until = ParseSeconds(times.substr(dash + 1));
        if (!key.Until || *key.Until < key.At) return std::nullopt;
    }
    return key;
}

// FILE@T when the part after the last '@' is a time, else FILE alone (saved at the end).
void ParseScreenshot(CommandLine& cl, const std::string& text) {
    const size_t at = text.rfind('@');
    if (at != std::string::npos && at > 0) {
        if (const auto when = ParseSeconds(text.substr(at + 1))) {
            cl.shots.push_back({text.substr(0, at), *when});
            return;
        }
    }
    cl.screenshot = text;
}

QuickStart& Start(CommandLine& cl) {
    if (!cl.start) cl.start.emplace();
    return *cl.start;
}

// The options that shape a quick start; a value that does not fit is refused at once.
void ParseStartOption(CommandLine& cl, std::string_view arg, const std::string& text) {
    if (arg == "--mode") {
        if (text != "offroad" && text != "parking") cl.error = "--mode is offroad or parking, not " + text;
        Start(cl).Offroad = text == "offroad";
        cl.modeGiven = true;
        return;
    }
    if (arg == "--level" && text == "all") {
        cl.allLevels = true;
        Start(cl);
        return;
    }
    const auto number = ParseInt(text);
    if (!number || *number < 0) {
        cl.error = std::string(arg) + " needs a number, not " + text;
        return;
    }
    if (arg == "--level") {
        if (*number < 1 || *number > 16) cl.error = "--level is 1 to 16, not " + text;
        Start(cl).Level = *number;
        cl.levelGiven = true;
    } else if (arg == "--truck") {
        Start(cl).Truck = *number;
    } else if (arg == "--trailer") {
        Start(cl).Trailer = *number;
    } else {
        Start(cl).Cargo = *number;
    }
}

// An option only a window acts on, when one is given; empty when none is.
std::string WindowOnlyOption(const CommandLine& cl) {
    if (!cl.screenshot.empty() || !cl.shots.empty()) return "--screenshot";
    if (!cl.clicks.empty()) return "--click";
    if (!cl.keys.empty()) return "--key";
    if (!cl.focusLosses.empty()) return "--focus-out";
    if (!cl.drags.empty()) return "--drag";
    if (cl.timings) return "--timings";
    if (cl.fullscreen) return *cl.fullscreen ? "--fullscreen" : "--windowed";
    if (!cl.screenSize.empty()) return "--screensize";
    if (cl.quality) return "--quality";
    return {};
}

// A run without a window would pass over a window's options, and a replay over a data folder,
// without a word: both are refused instead.
std::string IgnoredOptionMistake(const CommandLine& cl) {
    if (!cl.replay.Replay.empty() && !cl.dataDir.empty())
        return "--replay keeps its settings in memory and stores nothing: it takes no --data-dir";
    if (!cl.replay.Replay.empty() && cl.headless && cl.secondsGiven)
        return "--replay --headless runs to the replay's last step: it takes no --seconds";
    const bool listing = cl.listTrucks || cl.listTrailers || cl.listLevels;
    const char* run = cl.autopilot  ? "--autopilot"
                      : cl.headless ? "--headless"
                      : listing     ? "--list-..."
                                    : nullptr;
    const std::string option = WindowOnlyOption(cl);
    if (!run || option.empty()) return {};
    return std::string(run) + " runs without a window: it takes no " + option;
}

CommandLine Parse(int argc, char** argv) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                cl.error = std::string(arg) + " needs a value";
                return {};
            }
            // An empty value would stand for the default (the player's own data folder, say).
            if (argv[i + 1][0] == '\0' && cl.error.empty())
                cl.error = std::string(arg) + " needs a value, not an empty one";
            return argv[++i];
        };
        if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--version") {
            cl.version = true;
        } else if (arg == "--help" || arg == "-h") {
            cl.help = true;
        } else if (arg == "--data-dir") {
            cl.dataDir = value();
        } else if (arg == "--icon-feed") {
            cl.iconFeed = value();
        } else if (arg == "--popup-feed") {
            cl.popUpFeed = value();
        } else if (arg == "--seconds") {
            const std::string text = value();
            const auto seconds = ParseSeconds(text);
            cl.seconds = seconds.value_or(0);
            cl.secondsGiven = true;
            if (!seconds && cl.error.empty())
                cl.error = "--seconds is a number of seconds from 0 to 1000000, not " + text;
        } else if (arg == "--screenshot") {
            ParseScreenshot(cl, value());
        } else if (arg == "--timings") {
            cl.timings = true;
        } else if (arg == "--verbose") {
            cl.verbose = true;
        } else if (arg == "--focus-out") {
            const std::string text = value();
            if (const auto at = ParseSeconds(text))
                cl.focusLosses.push_back(*at);
            else if (cl.error.empty())
                cl.error = "--focus-out needs a number of seconds, not " + text;
        } else if (arg == "--key") {
            const std::string text = value();
            if (const auto key = ParseKey(text))
                cl.keys.push_back(*key);
            else if (cl.error.empty())
                cl.error = "--key is KEY@SECONDS or KEY@FROM-UNTIL, KEY one of " +
                           std::string(engine::GameWindow::KeyNames()) + ", not " + text;
        } else if (arg == "--drag") {
            const std::string text = value();
            if (const auto drag = ParseDrag(text))
                cl.drags.push_back(*drag);
            else if (cl.error.empty())
                cl.error = "--drag is [FINGER:]X,Y-X2,Y2@FROM-UNTIL, e.g. 100,600-100,600@3-5, not " + text;
        } else if (arg == "--click") {
            const std::string text = value();
            if (const auto click = ParseClick(text))
                cl.clicks.push_back(*click);
            else if (cl.error.empty())
                cl.error = "--click is X,Y@SECONDS, e.g. 640,360@2.5, not " + text;
        } else if (arg == "--mode" || arg == "--level" || arg == "--truck" || arg == "--trailer" ||
                   arg == "--cargo") {
            const std::string text = value();
            if (cl.error.empty()) ParseStartOption(cl, arg, text);
        } else if (arg == "--autopilot") {
            cl.autopilot = true;
        } else if (arg == "--no-stop") {
            cl.noStop = true;
        } else if (arg == "--camera-report") {
            cl.cameraReport = true;
        } else if (arg == "--unlock-all") {
            Start(cl).UnlockAll = true;
        } else if (arg == "--list-trucks") {
            cl.listTrucks = true;
        } else if (arg == "--list-trailers") {
            cl.listTrailers = true;
        } else if (arg == "--list-levels") {
            cl.listLevels = true;
        } else if (arg == "--fullscreen" || arg == "--windowed") {
            cl.fullscreen = arg == "--fullscreen";
        } else if (arg == "--screensize") {
            cl.screenSize = value();
            if (cl.error.empty() && !ValidScreenSize(cl.screenSize))
                cl.error = "--screensize is WIDTHxHEIGHT, e.g. 1280x720, not " + cl.screenSize;
        } else if (arg == "--quality") {
            const auto level = ParseInt(value());
            if (cl.error.empty() && (!level || (*level != 0 && *level != 2 && *level != 4)))
                cl.error = "--quality is 0, 2 or 4";
            cl.quality = level;
        } else if (arg == "--scenario") {
            while (i + 1 < argc && std::string_view(argv[i + 1]).substr(0, 2) != "--")
                cl.scenarios.push_back(argv[++i]);
            if (cl.scenarios.empty()) cl.error = "--scenario needs at least one file";
        } else if (ParseReplayOption(cl.replay, arg, value)) {
        } else {
            cl.error = "unknown option " + std::string(arg);
        }
        if (!cl.error.empty()) return cl;
    }
    if (cl.start && !cl.modeGiven && !cl.autopilot)
        cl.error = "--level, --truck, --trailer, --cargo and --unlock-all need --mode";
    if (cl.error.empty())
        cl.error = ReplayOptionMistake(cl.replay, cl.start.has_value(), !cl.scenarios.empty());
    if (cl.error.empty() && cl.allLevels && !cl.autopilot) cl.error = "--level all needs --autopilot";
    if (cl.error.empty() && cl.noStop && !cl.autopilot) cl.error = "--no-stop needs --autopilot";
    if (cl.error.empty() && cl.cameraReport && !cl.autopilot) cl.error = "--camera-report needs --autopilot";
    // The autopilot drives on settings of its own, in memory: it never touches a data folder.
    if (cl.error.empty() && cl.autopilot && (!cl.dataDir.empty() || !cl.scenarios.empty()))
        cl.error = "--autopilot drives on settings of its own: it takes no --data-dir or --scenario";
    // It drives headless until every level has ended: a listing, a window's options or a length of
    // run would be ignored, so they are refused.
    if (cl.error.empty() && cl.autopilot &&
        (cl.listTrucks || cl.listTrailers || cl.listLevels || cl.secondsGiven || !cl.screenshot.empty() ||
         !cl.clicks.empty() || !cl.drags.empty()))
        cl.error =
            "--autopilot runs headless until its levels end: it takes no --list-..., --seconds, "
            "--screenshot, --click or --drag";
    if (cl.error.empty() && cl.autopilot && !cl.replay.Replay.empty())
        cl.error = "--replay drives the level its file names: it takes no --autopilot";
    // Each scenario file runs on a fresh data folder of its own, so that one script's saved
    // settings never leak into the next; a folder given for all of them could not be honoured.
    if (cl.error.empty() && !cl.scenarios.empty() && !cl.dataDir.empty())
        cl.error =
            "--data-dir cannot be used with --scenario: each scenario file runs on a fresh data folder";
    if (cl.error.empty()) cl.error = IgnoredOptionMistake(cl);
    return cl;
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
    if (const size_t x = cl.screenSize.find('x'); x != std::string::npos) {
        options.Width = ParseInt(cl.screenSize.substr(0, x)).value_or(options.Width);
        options.Height = ParseInt(cl.screenSize.substr(x + 1)).value_or(options.Height);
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
    CommandLine cl = Parse(argc, argv);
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
