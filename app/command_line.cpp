/*
 * Turns the words of the command line into a CommandLine through one table, kOptions, whose rows
 * carry an option's name, argument form, help text and setter. OptionParser walks the words with
 * getopt_long and calls the matching row's setter, which fills the CommandLine and returns an
 * empty string or the text of a mistake. The first mistake lands in cl.error and ends the parse;
 * the checks on combinations run only after a parse without one. The same table prints the help
 * and names the window option that a run without a window refuses. Parsing moves getopt's global
 * state, so two parses must not overlap.
 */
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include <getopt.h>

#include "engine/app/game_window.h"

namespace {

using Values = std::vector<std::string>;

// The whole text has to be the number: for "12x" from_chars stops at the x, end falls short and
// the result is empty. A number too large for an int comes back as an error in ec. A minus sign is
// accepted, so callers that want no negatives check for themselves.
std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<WindowSize> ParseWindowSize(const std::string& text) {
    // The first x splits the text, so "1280x720x1" leaves "720x1" for the height, which ParseInt
    // refuses.
    const size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    const auto w = ParseInt(text.substr(0, x));
    const auto h = ParseInt(text.substr(x + 1));
    if (!(w && h && *w >= 320 && *h >= 240 && *w <= 16384 && *h <= 16384)) return std::nullopt;
    return WindowSize{*w, *h};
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
    // The comparisons are written as !(value >= 0) because every comparison with nan is false, so
    // nan is refused along with the negatives. An infinite X or Y needs isfinite; an infinite time
    // already fails the cap.
    if (end == at || *end != '\0' || !(click.X >= 0) || !(click.Y >= 0) || !std::isfinite(click.X) ||
        !std::isfinite(click.Y) || !(click.At >= 0) || click.At > kLongestRun)
        return std::nullopt;
    return click;
}

// Refuses nan, inf and what is past the cap: a run that never ends, or ends at once, is a mistake.
std::optional<double> ParseSeconds(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Without the test for empty text, "" would pass as 0: strtod reads nothing, and end then
    // equals both the start and the end of the text.
    if (text.empty() || end != text.c_str() + text.size() || !(value >= 0) || value > kLongestRun)
        return std::nullopt;
    return value;
}

// Splits "KEY@2-3" into the name, the press at 2 and the release at 3. Without a dash Until stays
// empty, which keeps a press without a release time apart from a held key.
std::optional<ScriptedKey> ParseKey(const std::string& text) {
    const size_t at = text.find('@');
    if (at == std::string::npos) return std::nullopt;
    ScriptedKey key;
    key.Name = text.substr(0, at);
    if (!engine::GameWindow::IsKeyName(key.Name)) return std::nullopt;
    const std::string times = text.substr(at + 1);
    const size_t dash = times.find('-');
    // With no dash, substr gets npos as its length and takes all of times. With a dash at the very
    // start, as in "-1", the first part is empty and ParseSeconds refuses it.
    const auto from = ParseSeconds(times.substr(0, dash));
    if (!from) return std::nullopt;
    key.At = *from;
    if (dash != std::string::npos) {
        key.Until = ParseSeconds(times.substr(dash + 1));
        // A release at the same moment as the press is accepted; only an earlier one is refused.
        if (!key.Until || *key.Until < key.At) return std::nullopt;
    }
    return key;
}

// Creates the quick start on first use. Its mere presence has a meaning: StartWithoutMode takes a
// filled cl.start as the sign that a level or rig option was given, so call this only from the
// setter of such an option.
QuickStart& Start(CommandLine& cl) {
    if (!cl.start) cl.start.emplace();
    return *cl.start;
}

// The setters of the table, one per option (or per kind of option).

template <bool CommandLine::*Flag>
std::string Switch(CommandLine& cl, const Values& /*none*/) {
    // The member is a template argument, so each switch in the table gets its own function with
    // the setters' common signature and needs no code of its own.
    cl.*Flag = true;
    return {};
}

template <std::string CommandLine::*Field>
std::string Text(CommandLine& cl, const Values& values) {
    // Take hands over exactly one value for an option with a plain argument and has already
    // refused an empty one, so front() is valid here. Given twice, the later value replaces the
    // earlier.
    cl.*Field = values.front();
    return {};
}

std::string SetSeconds(CommandLine& cl, const Values& values) {
    const auto seconds = ParseSeconds(values.front());
    cl.seconds = seconds.value_or(0);
    // Kept apart from the value itself, so that the later checks can refuse a given --seconds
    // without mistaking the default for one.
    cl.secondsGiven = true;
    if (!seconds) return "--seconds is a number of seconds from 0 to 1000000, not " + values.front();
    return {};
}

// FILE@T when the part after the last '@' is a time, else FILE alone (saved at the end).
std::string SetScreenshot(CommandLine& cl, const Values& values) {
    const std::string& text = values.front();
    const size_t at = text.rfind('@');
    if (at != std::string::npos && at > 0) {
        if (const auto when = ParseSeconds(text.substr(at + 1))) {
            cl.shots.push_back({text.substr(0, at), *when});
            return {};
        }
    }
    // The closing screenshot is a single field, so the last one given wins; the timed shots above
    // add up.
    cl.screenshot = text;
    return {};
}

std::string AddClick(CommandLine& cl, const Values& values) {
    const auto click = ParseClick(values.front());
    if (!click) return "--click is X,Y@SECONDS, e.g. 640,360@2.5, not " + values.front();
    // Clicks are kept in the order of the command line, not sorted by their times.
    cl.clicks.push_back(*click);
    return {};
}

std::string AddKey(CommandLine& cl, const Values& values) {
    const auto key = ParseKey(values.front());
    if (!key)
        return "--key is KEY@SECONDS or KEY@FROM-UNTIL, KEY one of " +
               std::string(engine::GameWindow::KeyNames()) + ", not " + values.front();
    cl.keys.push_back(*key);
    return {};
}

std::string AddDrag(CommandLine& cl, const Values& values) {
    const auto drag = ParseDrag(values.front());
    if (!drag)
        return "--drag is [FINGER:]X,Y-X2,Y2@FROM-UNTIL, e.g. 100,600-100,600@3-5, not " + values.front();
    cl.drags.push_back(*drag);
    return {};
}

std::string AddFocusLoss(CommandLine& cl, const Values& values) {
    const auto at = ParseSeconds(values.front());
    if (!at) return "--focus-out needs a number of seconds, not " + values.front();
    cl.focusLosses.push_back(*at);
    return {};
}

std::string SetMode(CommandLine& cl, const Values& values) {
    const std::string& text = values.front();
    // The mode is stored before the word is checked. A wrong word leaves Offroad false, but the
    // mistake returned below ends the parse.
    Start(cl).Offroad = text == "offroad";
    cl.modeGiven = true;
    if (text != "offroad" && text != "parking") return "--mode is offroad or parking, not " + text;
    return {};
}

// A number that picks from the garage (a level, truck, trailer or cargo); the mistake when it is none.
std::optional<int> GaragePick(std::string_view option, const std::string& text, std::string& mistake) {
    // Zero is accepted and no upper limit is applied here; only SetLevel adds a range of its own.
    // The mistake is written on failure alone, so callers can hand in an empty string and return
    // it as their own result.
    const auto number = ParseInt(text);
    if (number && *number >= 0) return number;
    mistake = std::string(option) + " needs a number, not " + text;
    return std::nullopt;
}

std::string SetLevel(CommandLine& cl, const Values& values) {
    const std::string& text = values.front();
    if (text == "all") {
        cl.allLevels = true;
        // Called for its side effect: the quick start must exist so that StartWithoutMode sees the
        // option. Thus "--level all" alone is told that it needs --mode, and with --mode but no
        // --autopilot it gets as far as AutopilotOnlyOption.
        Start(cl);
        return {};
    }
    std::string mistake;
    const auto level = GaragePick("--level", text, mistake);
    if (!level) return mistake;
    Start(cl).Level = *level;
    cl.levelGiven = true;
    if (*level < 1 || *level > 16) return "--level is 1 to 16, not " + text;
    return {};
}

// The shared body of the three rig setters. It takes the option's name for the message, one
// parameter more than the table's setters have, which is why SetTruck, SetTrailer and SetCargo
// wrap it. The pick is stored only when it is a number of 0 or more; otherwise the mistake goes
// back.
template <std::optional<int> QuickStart::*Choice>
std::string SetRigPick(std::string_view option, CommandLine& cl, const Values& values) {
    std::string mistake;
    const auto number = GaragePick(option, values.front(), mistake);
    if (number) Start(cl).*Choice = *number;
    return mistake;
}

std::string SetTruck(CommandLine& cl, const Values& values) {
    return SetRigPick<&QuickStart::Truck>("--truck", cl, values);
}
std::string SetTrailer(CommandLine& cl, const Values& values) {
    return SetRigPick<&QuickStart::Trailer>("--trailer", cl, values);
}
std::string SetCargo(CommandLine& cl, const Values& values) {
    return SetRigPick<&QuickStart::Cargo>("--cargo", cl, values);
}

std::string UnlockAll(CommandLine& cl, const Values& /*none*/) {
    // Counts as a level option because it creates the quick start: without --mode or --autopilot
    // it is refused.
    Start(cl).UnlockAll = true;
    return {};
}

template <bool Fullscreen>
std::string SetFullscreen(CommandLine& cl, const Values& /*none*/) {
    // The field has three states: empty when neither option was given, else the value of the last
    // one.
    cl.fullscreen = Fullscreen;
    return {};
}

std::string SetScreenSize(CommandLine& cl, const Values& values) {
    // A size that cannot be read leaves the field empty, so one test serves for the mistake here
    // and for ScreenSizeGiven later.
    cl.screenSize = ParseWindowSize(values.front());
    if (!cl.screenSize) return "--screensize is WIDTHxHEIGHT, e.g. 1280x720, not " + values.front();
    return {};
}

std::string SetQuality(CommandLine& cl, const Values& values) {
    cl.quality = ParseInt(values.front());
    // The empty case is tested first, since the comparisons after it read the value.
    if (!cl.quality || (*cl.quality != 0 && *cl.quality != 2 && *cl.quality != 4))
        return "--quality is 0, 2 or 4";
    return {};
}

std::string SetRecord(CommandLine& cl, const Values& values) {
    cl.replay.Record = values.front();
    return {};
}

std::string SetReplay(CommandLine& cl, const Values& values) {
    cl.replay.Replay = values.front();
    return {};
}

std::string AddScenarios(CommandLine& cl, const Values& values) {
    // Appends, so that a repeated --scenario adds its files to those of the earlier ones. The test
    // for emptiness looks at the whole list gathered so far.
    cl.scenarios.insert(cl.scenarios.end(), values.begin(), values.end());
    if (cl.scenarios.empty()) return "--scenario needs at least one file";
    return {};
}

// Whether a window's option was given, for a run without a window to refuse it.
bool ScreenshotGiven(const CommandLine& cl) {
    // Covers both forms, the closing screenshot and the timed ones, and therefore serves both
    // --screenshot rows of the table.
    return !cl.screenshot.empty() || !cl.shots.empty();
}
bool ClickGiven(const CommandLine& cl) {
    return !cl.clicks.empty();
}
bool KeyGiven(const CommandLine& cl) {
    return !cl.keys.empty();
}
bool FocusLossGiven(const CommandLine& cl) {
    return !cl.focusLosses.empty();
}
bool DragGiven(const CommandLine& cl) {
    return !cl.drags.empty();
}
bool TimingsGiven(const CommandLine& cl) {
    return cl.timings;
}
// Of --fullscreen and --windowed the last one given holds, and is the one named.
bool FullscreenGiven(const CommandLine& cl) {
    // An unset field reads as false here and as true in WindowedGiven, so with neither option
    // given both answer false.
    return cl.fullscreen.value_or(false);
}
bool WindowedGiven(const CommandLine& cl) {
    return !cl.fullscreen.value_or(true);
}
bool ScreenSizeGiven(const CommandLine& cl) {
    return cl.screenSize.has_value();
}
bool QualityGiven(const CommandLine& cl) {
    return cl.quality.has_value();
}

// The order of the rows is the order of the help, and a row's index becomes its getopt code. An
// empty argument makes a switch, one ending in "..." a list that takes all words up to the next
// option, and anything else a single required value. The braces with a number and a function mark
// an option that only a window acts on; the number ranks it for GivenWindowOnlyOption.
// --screenshot has two rows for the help's sake, with the same setter and the same rank.
constexpr auto kOptions = std::to_array<CommandLineOption>({
    {"--headless", "", "run without a window for --seconds, then print what the screen shows",
     Switch<&CommandLine::headless>},
    {"--seconds", "N", "how long a headless run lasts (default 5); a window closes after N", SetSeconds},
    {"--screenshot",
     "FILE",
     "a window run saves its last frame as a PNG file (ends after --seconds)",
     SetScreenshot,
     {1, ScreenshotGiven}},
    {"--click",
     "X,Y@T",
     "a window run clicks at window pixel X,Y after T seconds (repeatable)",
     AddClick,
     {2, ClickGiven}},
    {"--key",
     "KEY@T[-T2]",
     "a window run presses KEY after T seconds, held until T2 (repeatable)",
     AddKey,
     {3, KeyGiven}},
    {"--drag",
     "[F:]X,Y-X2,Y2@T-T2",
     "a window run presses at X,Y at T and drags to X2,Y2 by T2 with the\n"
     "mouse, or with finger F of a touch screen (repeatable, at once too)",
     AddDrag,
     {5, DragGiven}},
    {"--screenshot",
     "FILE@T",
     "a window run saves a PNG file after T seconds and goes on (repeatable)",
     SetScreenshot,
     {1, ScreenshotGiven}},
    {"--focus-out",
     "T",
     "a window run loses the keyboard focus after T seconds (repeatable)",
     AddFocusLoss,
     {4, FocusLossGiven}},
    {"--timings",
     "",
     "a window run prints when its first frame was drawn, the menu's\n"
     "first frame (the splash gone), the first click taken",
     Switch<&CommandLine::timings>,
     {6, TimingsGiven}},
    {"--verbose", "",
     "print the diagnostic lines too (they go to the log file,\n"
     "$XDG_STATE_HOME/haulage/haulage.log); warnings and errors always print",
     Switch<&CommandLine::verbose>},
    {"--data-dir", "DIR", "where the settings are kept (default $XDG_DATA_HOME/haulage)",
     Text<&CommandLine::dataDir>},
    {"--lang", "CODE",
     "the interface's language: de, es, fr, pt_BR, ru, tr or en (default: the\n"
     "environment's, LANGUAGE, LC_ALL, LC_MESSAGES or LANG; else English)",
     Text<&CommandLine::language>},
    {"--icon-feed", "URL", "the house-ad icon feed (http, https, or file: under assets/)",
     Text<&CommandLine::iconFeed>},
    {"--popup-feed", "URL", "the house-ad pop-up feed", Text<&CommandLine::popUpFeed>},
    {"--mode", "offroad|parking", "start straight in a level of this mode, skipping the garage", SetMode},
    {"--level", "N", "the level to start, 1 to 16 (default 1)", SetLevel},
    {"--truck", "N", "the truck to drive (default: the current one in the garage)", SetTruck},
    {"--trailer", "N", "the trailer to haul (default: the current one)", SetTrailer},
    {"--cargo", "N", "the cargo, which fixes the reward (default: the last one chosen)", SetCargo},
    {"--unlock-all", "", "practice: every truck, trailer and level open; nothing is stored", UnlockAll},
    {"--autopilot", "",
     "drive levels headless by autopilot, one line each (default: every\n"
     "level of both modes with the longest rig; --mode, --level N|all,\n"
     "--truck, --trailer, --cargo choose); fails when a level is not completed",
     Switch<&CommandLine::autopilot>},
    {"--no-stop", "",
     "with --autopilot: drive through each target at 15 km/h or more\n"
     "without stopping; fails when a level is completed",
     Switch<&CommandLine::noStop>},
    {"--camera-report", "",
     "with --autopilot: per level, how often the chase camera saw the cab and\n"
     "whether it stood inside a collider; fails below 95 % or above 0",
     Switch<&CommandLine::cameraReport>},
    {"--list-trucks", "", "the trucks with their prices and whether they are owned",
     Switch<&CommandLine::listTrucks>},
    {"--list-trailers", "", "the trailers, and the cargos with their rewards",
     Switch<&CommandLine::listTrailers>},
    {"--list-levels", "", "the levels of both modes, open or locked", Switch<&CommandLine::listLevels>},
    {"--fullscreen", "", "the window fills the screen", SetFullscreen<true>, {7, FullscreenGiven}},
    {"--windowed", "", "the window is a window", SetFullscreen<false>, {8, WindowedGiven}},
    {"--screensize", "WxH", "the window's size, e.g. 1280x720", SetScreenSize, {9, ScreenSizeGiven}},
    {"--quality", "0|2|4", "the graphics quality level", SetQuality, {10, QualityGiven}},
    {"--record", "FILE", "save the level's driving, step by step, to FILE when the run ends", SetRecord},
    {"--replay", "FILE", "drive a recorded level again and check it ends where it did", SetReplay},
    {"--scenario", "FILE...", "run acceptance scripts headless and report each", AddScenarios},
    {"--version", "", "print the version", Switch<&CommandLine::version>},
    {"--help", "", "print this list", Switch<&CommandLine::help>, {}, "-h"},
});

constexpr std::string_view kKeysHelp =
    "keys: Escape (or a pad's B) in the garage quits at once, without asking; in a level, Escape, a\n"
    "  pad's Start or the window losing the focus pauses it (as its pause button does)\n";

// Matches whole names only, long or short, and returns the first row of a repeated name. The
// pointer leads into the constant table and stays valid for the whole run.
const CommandLineOption* FindOption(std::string_view word) {
    const auto found = std::ranges::find_if(
        kOptions, [word](const CommandLineOption& o) { return o.Name == word || o.ShortName == word; });
    return found == kOptions.end() ? nullptr : &*found;
}

// An option only a window acts on, when one is given; empty when none is.
std::string GivenWindowOnlyOption(const CommandLine& cl) {
    const CommandLineOption* named = nullptr;
    for (const CommandLineOption& option : kOptions) {
        const WindowOnlyOption& window = option.Window;
        // The lowest rank wins, not the first row: with --drag (5) and --focus-out (4) both given,
        // --focus-out is named although --drag stands earlier in the table. On equal ranks the
        // first row stays.
        if (window.Given && window.Given(cl) && (!named || window.Rank < named->Window.Rank)) named = &option;
    }
    return named ? std::string(named->Name) : std::string();
}

// The combinations the command line refuses, in the order they are checked: each says what is
// wrong, or nothing.

std::string StartWithoutMode(const CommandLine& cl) {
    // The autopilot is excepted because it can do without a mode: RunAutopilot then goes through
    // both.
    if (cl.start && !cl.modeGiven && !cl.autopilot)
        return "--level, --truck, --trailer, --cargo and --unlock-all need --mode";
    return {};
}

std::string ReplayCombination(const CommandLine& cl) {
    return ReplayOptionMistake(cl.replay, cl.start.has_value(), !cl.scenarios.empty());
}

std::string AutopilotOnlyOption(const CommandLine& cl) {
    if (cl.autopilot) return {};
    // A plain "--level all" without --mode never gets here, as StartWithoutMode comes first and
    // reports it.
    if (cl.allLevels) return "--level all needs --autopilot";
    if (cl.noStop) return "--no-stop needs --autopilot";
    if (cl.cameraReport) return "--camera-report needs --autopilot";
    return {};
}

std::string AutopilotCombination(const CommandLine& cl) {
    // The window options not listed below, such as --key or --timings, are not let through:
    // IgnoredOptionMistake refuses them later, with its general message.
    if (!cl.autopilot) return {};
    // The autopilot drives on settings of its own, in memory: it never touches a data folder.
    if (!cl.dataDir.empty() || !cl.scenarios.empty())
        return "--autopilot drives on settings of its own: it takes no --data-dir or --scenario";
    // It drives headless until every level has ended: a listing, a window's options or a length of
    // run would be ignored, so they are refused.
    if (cl.listTrucks || cl.listTrailers || cl.listLevels || cl.secondsGiven || !cl.screenshot.empty() ||
        !cl.clicks.empty() || !cl.drags.empty())
        return "--autopilot runs headless until its levels end: it takes no --list-..., --seconds, "
               "--screenshot, --click or --drag";
    // --record is allowed here. RunAutopilot itself returns 2 when the plan comes to more or less
    // than one level.
    if (!cl.replay.Replay.empty()) return "--replay drives the level its file names: it takes no --autopilot";
    return {};
}

// Each scenario file runs on a fresh data folder of its own, so that one script's saved settings
// never leak into the next; a folder given for all of them could not be honoured.
std::string ScenarioWithDataDir(const CommandLine& cl) {
    if (!cl.scenarios.empty() && !cl.dataDir.empty())
        return "--data-dir cannot be used with --scenario: each scenario file runs on a fresh data folder";
    return {};
}

// A run without a window would pass over a window's options, and a replay over a data folder,
// without a word: both are refused instead.
std::string IgnoredOptionMistake(const CommandLine& cl) {
    if (!cl.replay.Replay.empty() && !cl.dataDir.empty())
        return "--replay keeps its settings in memory and stores nothing: it takes no --data-dir";
    // Only a headless replay is refused --seconds; a replay in a window may be given a length.
    if (!cl.replay.Replay.empty() && cl.headless && cl.secondsGiven)
        return "--replay --headless runs to the replay's last step: it takes no --seconds";
    const bool listing = cl.listTrucks || cl.listTrailers || cl.listLevels;
    // Names the run for the message, and the first that applies wins. A null pointer means that
    // none of these windowless runs was asked for, so the window options may stand.
    const char* run = cl.autopilot  ? "--autopilot"
                      : cl.headless ? "--headless"
                      : listing     ? "--list-..."
                                    : nullptr;
    const std::string option = GivenWindowOnlyOption(cl);
    if (!run || option.empty()) return {};
    return std::string(run) + " runs without a window: it takes no " + option;
}

// The order decides which message the player sees when several rules are broken.
// IgnoredOptionMistake comes last, so "--autopilot --click ..." gets the fuller text of
// AutopilotCombination.
constexpr std::array kCombinationChecks = {StartWithoutMode,     ReplayCombination,   AutopilotOnlyOption,
                                           AutopilotCombination, ScenarioWithDataDir, IgnoredOptionMistake};

std::string CombinationMistake(const CommandLine& cl) {
    // Stops at the first mistake, so one is reported at a time.
    for (const auto check : kCombinationChecks)
        if (std::string mistake = check(cl); !mistake.empty()) return mistake;
    return {};
}

// The option's lines of --help: its name and argument, then its help from the 27th column on.
std::string HelpLines(const CommandLineOption& option) {
    constexpr size_t kHelpColumn = 26;
    std::string head = "  " + std::string(option.Name);
    if (!option.Argument.empty()) head += " " + std::string(option.Argument);
    // Pads the name to the help column but keeps at least two spaces. The 13 characters of "
    // --lang CODE" get 13 more; the --drag row's 27 already pass the column and get two, so its
    // help starts further right.
    std::string text = head + std::string(std::max(kHelpColumn, head.size() + 2) - head.size(), ' ');
    // A line break inside the help text is followed by 26 spaces, so that the next line starts
    // under the first.
    for (const char c : option.Help)
        text += c == '\n' ? "\n" + std::string(kHelpColumn, ' ') : std::string(1, c);
    return text + "\n";
}

// getopt_long under the table: it splits "--name=value" and "--name value", stops at "--", and
// hands back the words that are no option, which go to the list option before them (--scenario's
// files). Its own messages are off: every mistake is named here, in the table's words.
class OptionParser {
public:
    // Builds getopt's own table from kOptions. The words of argv are only pointed to, so they must
    // outlive the parser.
    OptionParser(int argc, const char* const* argv) : argc_(argc), argv_(argv) {
        for (const CommandLineOption& row : kOptions) {
            const std::string name(row.Name.substr(2));
            // A name goes to getopt once, with the code of its first row; for --screenshot that
            // row's setter reads both forms.
            if (std::ranges::any_of(names_, [&name](const std::string& n) { return n == name; })) continue;
            names_.push_back(name);
            // A list option is declared with an optional value, which getopt fills only from the
            // "--scenario=a" form. In "--scenario a b" both files arrive as plain words and reach
            // the list through TakeWord.
            const int hasArgument = row.Argument.empty()            ? no_argument
                                    : row.Argument.ends_with("...") ? optional_argument
                                                                    : required_argument;
            longs_.push_back(
                {nullptr, hasArgument, nullptr, kFirstCode + static_cast<int>(&row - kOptions.data())});
        }
        // getopt_long keeps pointers to the names: they are taken once names_ is whole.
        for (size_t i = 0; i < longs_.size(); ++i)
            longs_[i].name = names_[i].c_str();
        // getopt_long takes no length: an entry of zeros marks the end of the table.
        longs_.push_back({nullptr, 0, nullptr, 0});
    }

    void Run(CommandLine& cl) {
        // getopt_long is reset by optind 0, and takes char* though it moves nothing in "-" mode.
        std::vector<char*> words;
        words.reserve(static_cast<size_t>(argc_) + 1);
        for (int i = 0; i < argc_; ++i)
            words.push_back(const_cast<char*>(argv_[i]));  // NOLINT(cppcoreguidelines-pro-type-const-cast)
        words.push_back(nullptr);
        optind = 0;
        opterr = 0;
        while (cl.error.empty()) {
            // Looks at the next word before getopt does. Values that belong to an option are never
            // checked here, since getopt has already moved optind past them. While optind is still
            // 0, the next word is the one after the program's name.
            if (std::string unknown = UnknownWord(optind == 0 ? 1 : optind); !unknown.empty()) {
                cl.error = "unknown option " + unknown;
                return;
            }
            // The leading '-' returns plain words in their place, as code 1, instead of moving
            // them to the end. The ':' makes a missing value come back as ':' and not as '?',
            // which lets Take tell the two mistakes apart. h is the only short option.
            const int code = getopt_long(argc_, words.data(), "-:h", longs_.data(), nullptr);
            // Reached at the end of the words or at "--"; optind then stands on the first word
            // left over.
            if (code == -1) break;
            Take(cl, code);
        }
        // What follows "--" is a value of the list option before it, whatever it looks like.
        for (int i = optind; i < argc_ && cl.error.empty(); ++i)
            TakeWord(cl, argv_[i]);
        // A list that ends the command line has no option after it to close it, so its setter is
        // called here.
        if (cl.error.empty()) FinishList(cl);
    }

private:
    // Row codes start above the values of characters, so they cannot be confused with 'h', ':',
    // '?' or the 1 of a plain word. --seconds, the second row, gets 257.
    static constexpr int kFirstCode = 256;

    // An option's name as the command line writes it, only whole: getopt_long would take a short
    // form of a long name (--lev for --level), which this game's command line never does.
    [[nodiscard]] std::string UnknownWord(int at) const {
        if (at >= argc_) return {};
        const std::string_view word = argv_[at];
        // "--", a lone "-" and words without a dash are no options and are left to getopt.
        if (word == "--" || !word.starts_with('-') || word.size() == 1) return {};
        if (word.starts_with("--")) {
            // Cuts off an attached value: "--level=3" is looked up as "--level", and the message
            // for an unknown name leaves the value out too.
            const std::string_view name = word.substr(0, word.find('='));
            return FindOption(name) ? std::string() : std::string(name);
        }
        return FindOption(word) ? std::string() : std::string(word);
    }

    void Take(CommandLine& cl, int code) {
        // Plain words come first because they must not close the open list; every other code does
        // so below.
        if (code == 1) return TakeWord(cl, optarg);
        // The next option ends the list before it: in "--scenario a b --verbose" the files are
        // handed over when --verbose arrives. A mistake in them is reported before the new option
        // is looked at.
        FinishList(cl);
        if (!cl.error.empty()) return;
        if (code == ':' || code == '?') {
            // After a mistake with a long option, optopt holds its row code. A code that belongs
            // to no row gives null, and the name is then made from the character.
            const CommandLineOption* row = Row(optopt);
            const std::string name =
                row ? std::string(row->Name) : std::string("-") + static_cast<char>(optopt);
            cl.error = code == ':' ? name + " needs a value" : name + " takes no value";
            return;
        }
        const CommandLineOption& row = code == 'h' ? *FindOption("-h") : *Row(code);
        // Only opens the list. The setter runs once, in FinishList, when all of its words are
        // known.
        if (row.Argument.ends_with("...")) {
            list_ = &row;
            if (optarg) listValues_.emplace_back(optarg);
            return;
        }
        Values values;
        if (!row.Argument.empty()) {
            // An empty value would stand for the default (the player's own data folder, say).
            if (*optarg == '\0') {
                cl.error = std::string(row.Name) + " needs a value, not an empty one";
                return;
            }
            values.emplace_back(optarg);
        }
        // An empty string from the setter leaves the error empty, which keeps the loop in Run
        // going.
        cl.error = row.Set(cl, values);
    }

    void TakeWord(CommandLine& cl, const char* word) {
        // Words are welcome only while a list is open: in "--scenario a --verbose b", the b is
        // reported as unknown.
        if (!list_) {
            cl.error = "unknown option " + std::string(word);
            return;
        }
        listValues_.emplace_back(word);
    }

    void FinishList(CommandLine& cl) {
        if (!list_) return;
        // Overwrites cl.error, so it must be called only while no mistake is pending, as both
        // callers do.
        cl.error = list_->Set(cl, listValues_);
        list_ = nullptr;
        // Emptied so that a second --scenario does not hand over the first one's files again.
        listValues_.clear();
    }

    [[nodiscard]] static const CommandLineOption* Row(int code) {
        const int index = code - kFirstCode;
        // Codes outside the table, such as the character of a short option, give null.
        if (index < 0 || index >= static_cast<int>(kOptions.size())) return nullptr;
        return &kOptions[static_cast<size_t>(index)];
    }

    int argc_;
    const char* const* argv_;
    // Owns the text that the entries of longs_ point to, so it must not change once the
    // constructor is done.
    std::vector<std::string> names_;
    std::vector<option> longs_;
    // The list option still collecting words, or null; listValues_ holds its words so far.
    const CommandLineOption* list_ = nullptr;
    Values listValues_;
};

}  // namespace

std::span<const CommandLineOption> CommandLineOptions() {
    return kOptions;
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine cl;
    OptionParser parser(argc, argv);
    parser.Run(cl);
    // A failed parse leaves the fields only partly filled, so the combinations are not judged
    // then. --help and --version have no path of their own here: a mistake elsewhere on the line
    // is reported beside them.
    if (cl.error.empty()) cl.error = CombinationMistake(cl);
    return cl;
}

std::string Usage() {
    std::string text = "usage: haulage [options]\n";
    // Goes through the rows themselves, not the parser's names, so both forms of --screenshot are
    // listed.
    for (const CommandLineOption& option : kOptions)
        text += HelpLines(option);
    return text + std::string(kKeysHelp);
}
