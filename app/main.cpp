// The game binary: runs the game in a window, or headless for a few seconds (printing what the
// screen shows), or runs scenario scripts.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/screen_report.h"
#include "engine/app/app_session.h"
#include "engine/app/application.h"
#include "engine/app/frame_pacer.h"
#include "engine/app/log.h"
#include "engine/app/platform.h"
#include "engine/core/world.h"
#include "engine/scenario/scenario_runner.h"
#include "game/state/game_state.h"

namespace {

struct CommandLine {
    bool headless = false;
    bool version = false;
    bool help = false;
    double seconds = 5;
    std::string dataDir;
    // House-ad feed documents; the bundled demo feed shows house ads without a network.
    std::string iconFeed = "file:houseads/icon_feed.xml";
    std::string popUpFeed = "file:houseads/popup_feed.xml";
    std::vector<std::string> scenarios;
    std::string error;
};

void PrintUsage() {
    std::printf(
        "usage: haulage [--headless] [--data-dir DIR] [--seconds N] [--icon-feed URL] [--popup-feed URL]\n"
        "       haulage --scenario FILE...\n"
        "       haulage --version\n");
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
            std::string text = value();
            char* end = nullptr;
            cl.seconds = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != '\0' || cl.seconds < 0)
                cl.error = "--seconds needs a number of seconds";
        } else if (arg == "--scenario") {
            while (i + 1 < argc && std::string_view(argv[i + 1]).substr(0, 2) != "--")
                cl.scenarios.push_back(argv[++i]);
            if (cl.scenarios.empty()) cl.error = "--scenario needs at least one file";
        } else {
            cl.error = "unknown option " + std::string(arg);
        }
    }
    // Each scenario file runs on a fresh data folder of its own, so that one script's saved
    // settings never leak into the next; a folder given for all of them could not be honoured.
    if (cl.error.empty() && !cl.scenarios.empty() && !cl.dataDir.empty())
        cl.error =
            "--data-dir cannot be used with --scenario: each scenario file runs on a fresh data folder";
    return cl;
}

int RunHeadless(const CommandLine& cl) {
    engine::AppOptions options;
    options.DataDir = cl.dataDir;
    game::ResetGameState();
    engine::AppSession session(options);
    // The feeds are given to the manager as the menu scene is built, before it starts downloading.
    session.GetWorld().AddOverride({"CrossPromotionManager", "IconAdXmlFileLink", cl.iconFeed});
    session.GetWorld().AddOverride({"CrossPromotionManager", "PopUpAdXmlFileLink", cl.popUpFeed});
    session.Launch();
    engine::FramePacer pacer(session.GetPlatform().Http());
    const double step = 1.0 / 60.0;
    for (double t = 0; t < cl.seconds && !engine::Application::QuitRequested(); t += step) {
        session.Frame(step);
        pacer.AfterFrame(session.GetWorld().GetClock().RealTime());
    }
    PrintScreenReport(session.GetWorld());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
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
        std::printf("haulage %s\n", HAULAGE_VERSION);
        return 0;
    }
    try {
        if (!cl.scenarios.empty()) {
            engine::ScenarioRunner runner(game::ResetGameState, std::cout);
            return runner.RunAll(cl.scenarios);
        }
        if (!cl.headless)
            std::printf(
                "The game window is not built yet: running the menu headless for %g seconds instead.\n",
                cl.seconds);
        return RunHeadless(cl);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "haulage: %s\n", e.what());
        return 1;
    }
}
