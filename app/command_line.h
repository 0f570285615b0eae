#pragma once

// The game binary's command line: one table of its options, from which both the parser and --help
// come, so that neither can name an option the other does not have.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/quick_start.h"
#include "app/record_or_replay.h"
#include "app/scripted_drag.h"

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

// The window's size in pixels (--screensize).
struct WindowSize {
    int Width = 0;
    int Height = 0;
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
    std::string language;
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
    std::optional<WindowSize> screenSize;
    std::optional<int> quality;
    ReplayOptions replay;
    std::string error;
};

// An option only a window acts on, which a run without one refuses rather than pass over. When
// several are given the refusal names the one of the lowest Rank, so that the same command line
// always meets the same message.
struct WindowOnlyOption {
    int Rank = 0;
    bool (*Given)(const CommandLine&) = nullptr;
};

// One option of the command line. Its argument, as --help writes it, is also what the parser takes
// after the name: nothing when it is empty, every word up to the next option when it ends in "...",
// else one word, which may be neither missing nor empty.
struct CommandLineOption {
    using Setter = std::string (*)(CommandLine&, const std::vector<std::string>& values);

    std::string_view Name;
    std::string_view Argument;
    // One line or more, '\n' between them.
    std::string_view Help;
    // Takes the values into the command line; returns the mistake in them, or nothing.
    Setter Set = nullptr;
    WindowOnlyOption Window{};
    std::string_view ShortName{};
};

// In the order --help lists them. An option written in two ways has a row for each, for its two
// help lines; both take either way.
[[nodiscard]] std::span<const CommandLineOption> CommandLineOptions();

// The options of argv[1] on; the first mistake found is in `error`, and then nothing else counts.
[[nodiscard]] CommandLine ParseCommandLine(int argc, const char* const* argv);

// What --help prints: a line for each option, then the keys.
[[nodiscard]] std::string Usage();
