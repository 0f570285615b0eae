/*
 * Runs one command of a scenario script, given as words already split. RunScenarioCommand finds
 * the first word in a table, checks the number of arguments and calls the row's handler with the
 * rest. Handlers turn text into values with small parsing helpers, then act through the
 * ScenarioContext on the world, the clock, the ads or the HTTP test server, or put input in a
 * queue. What a script gets wrong, and an expectation that does not hold, leaves as a
 * ScenarioFailure. The waiting commands here advance time by running frames until a clock has
 * moved far enough, so they depend on the frame step.
 */
#include "engine/scenario/scenario_commands.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "engine/ads/ad_service.h"
#include "engine/app/app_session.h"
#include "engine/app/platform.h"
#include "engine/base/input.h"
#include "engine/controls/driving_input.h"
#include "engine/core/scene_loader.h"
#include "engine/core/type_registry.h"
#include "engine/net/http_test_server.h"
#include "engine/scenario/scenario_context.h"
#include "engine/scenario/scenario_input.h"
#include "engine/scenario/scenario_queries.h"
#include "engine/scenario/scenario_refs.h"
#include "engine/scenario/scenario_value.h"
#include "engine/scenario/scenario_world_reports.h"
#include "engine/store/settings_store.h"
#include "engine/time/clock.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"

namespace engine {
namespace {

using Args = std::span<const std::string>;

// Small slack so that a sum of frame steps equal to the wait counts as reaching it.
constexpr double kTimeSlack = 1e-9;
// The real-time limit of an "until" line that has no "within".
constexpr double kDefaultUntilSeconds = 30;

int IntArg(const std::string& text, std::string_view what) {
    auto value = ParseScenarioInt(text);
    if (!value) throw ScenarioFailure("bad number for " + std::string(what) + ": " + text);
    return *value;
}

// Zero passes, so "wait 0" is allowed; a command that needs more than zero, such as frame-step,
// tests for that itself.
double SecondsArg(const std::string& text, std::string_view what) {
    auto value = ParseScenarioNumber(text);
    if (!value || *value < 0)
        throw ScenarioFailure("bad number of seconds for " + std::string(what) + ": " + text);
    return *value;
}

// ---- Set-up and the app's life ----

void SetInt(ScenarioContext& c, Args a) {
    // Parsed before the store is touched, so a bad number leaves the key as it was.
    int value = IntArg(a[1], "set-int");
    c.GetWorld().Store().SetInt(a[0], value);
    c.GetWorld().Store().Commit();
}

void SetString(ScenarioContext& c, Args a) {
    c.GetWorld().Store().SetString(a[0], a[1]);
    c.GetWorld().Store().Commit();
}

void DeleteKey(ScenarioContext& c, Args a) {
    c.GetWorld().Store().DeleteKey(a[0]);
    c.GetWorld().Store().Commit();
}

void Override(ScenarioContext& c, Args a) {
    const TypeDesc& type = RequireType(a[0]);
    const FieldDesc* field = type.FindField(a[1]);
    if (!field) throw ScenarioFailure(type.Name + " has no field " + a[1]);
    // A value that cannot fit fails here, not at the launch that would apply it; a reference can
    // only be checked once its scene is built.
    const bool reference = field->Kind == FieldKind::Object || field->Kind == FieldKind::Component;
    // An array field is parsed here whatever its kind; only a single reference is left for later.
    // The parsed value is thrown away, since the override keeps the text.
    if (field->IsArray || !reference) {
        try {
            (void)SceneLoader::ParseText(*field, a[2], nullptr);
        } catch (const std::invalid_argument& e) {
            // The parser's own exception says only what is wrong with the value, so it is rethrown
            // as a script failure that also names the type and field.
            throw ScenarioFailure("override " + type.Name + "." + a[1] + ": " + e.what());
        }
    }
    c.AddOverride({a[0], a[1], a[2]});
}

void ScreenSize(ScenarioContext& c, Args a) {
    const int width = IntArg(a[0], "screen-size");
    const int height = IntArg(a[1], "screen-size");
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw ScenarioFailure("screen-size takes two sides of 1 to 16384 pixels, not " + a[0] + " " + a[1]);
    c.SetScreenSize(static_cast<float>(width), static_cast<float>(height));
}

void FrameStep(ScenarioContext& c, Args a) {
    double seconds = SecondsArg(a[0], "frame-step");
    // The waiting commands run frames until the clock has moved by the time asked for, so with a
    // step of zero they would not end.
    if (seconds <= 0) throw ScenarioFailure("frame-step needs a positive number of seconds: " + a[0]);
    c.SetFrameStep(seconds);
}

// A scale a float holds, as game code passes it; infinity and NaN are no scale a game sets.
float TimeScaleArg(const std::string& text) {
    // The finite test looks at the value after its conversion to float: 1e39 is finite as a double
    // but beyond a float's range, so it becomes infinity and is refused. NaN passes the comparison
    // with 0 and is caught by the same test.
    auto value = ParseScenarioNumber(text);
    if (!value || *value < 0 || !std::isfinite(static_cast<float>(*value)))
        throw ScenarioFailure("timescale needs a number of at least 0: " + text);
    return static_cast<float>(*value);
}

void TimeScale(ScenarioContext& c, Args a) {
    const float scale = TimeScaleArg(a[0]);
    (void)c.GetWorld();
    Time::SetTimeScale(scale);
}

void Launch(ScenarioContext& c, Args a) {
    c.Launch(a.empty() ? std::string() : a[0]);
}
void Restart(ScenarioContext& c, Args) {
    c.Restart();
}

// ---- Time ----

void Frames(ScenarioContext& c, Args a) {
    int count = IntArg(a[0], "frames");
    if (count < 0) throw ScenarioFailure("frames needs a count of at least 0: " + a[0]);
    for (int i = 0; i < count; ++i)
        c.RunFrame();
}

// Runs whole frames until the real clock has moved by at least the wait, less the slack. Ten steps
// of 0.1 add up to 0.9999999999999999, so without the slack "wait 1" could run an eleventh frame.
// A wait of 0 runs none.
void Wait(ScenarioContext& c, Args a) {
    double seconds = SecondsArg(a[0], "wait");
    (void)c.LaunchedWorld();
    const double start = c.RealTime();
    while (c.RealTime() - start < seconds - kTimeSlack)
        c.RunFrame();
}

void WaitGame(ScenarioContext& c, Args a) {
    double seconds = SecondsArg(a[0], "wait-game");
    (void)c.LaunchedWorld();
    const double start = c.GameTime();
    // Game time decides when the wait is over, real time only when to give up. "wait-game 2" gets
    // 60 + 100 * 2 = 260 real seconds, enough even for a time scale of 0.01, where the wait takes
    // about 200.
    const double realStart = c.RealTime();
    // A game paused at scale 0 would never get there; give up after far longer than any wait needs.
    const double realLimit = 60 + 100 * seconds;
    while (c.GameTime() - start < seconds - kTimeSlack) {
        if (c.RealTime() - realStart > realLimit)
            throw ScenarioFailure("game time stood still: " + FormatNumber(c.GameTime() - start) +
                                  " s of game time in " + FormatNumber(c.RealTime() - realStart) + " s");
        c.RunFrame();
    }
}

// Query is a view into the words of the command, not a copy, so an Expectation must not outlive
// them.
struct Expectation {
    Args Query;
    std::string Op;
    std::string Value;
    std::string Text;  // the query as written, for messages
};

// Splits from the end, because a query can have several words: the last word is the value, the one
// before it the operator, and all the rest the query. "A B == 5" gives the query "A B", the
// operator "==" and the value "5".
Expectation SplitExpectation(Args a, std::string_view usage) {
    if (a.size() < 3 || !IsComparison(a[a.size() - 2]))
        throw ScenarioFailure("usage: " + std::string(usage) + " (OP: == != < <= > >= ~=)");
    Expectation e{a.first(a.size() - 2), a[a.size() - 2], a.back(), {}};
    (void)CheckScenarioQuery(e.Query);
    for (const std::string& word : e.Query)
        e.Text += (e.Text.empty() ? "" : " ") + word;
    return e;
}

std::string Mismatch(const Expectation& e, const std::string& actual) {
    return e.Text + " is " + QuoteScenarioValue(actual) + ", expected " + e.Op + " " +
           QuoteScenarioValue(e.Value);
}

// Asks the query once and runs no frame itself, so it judges the state the earlier lines left;
// "until" is the command that gives a state time to come about.
void Expect(ScenarioContext& c, Args a) {
    Expectation e = SplitExpectation(a, "expect QUERY OP VALUE");
    std::string actual = RunScenarioQuery(c, e.Query);
    if (!CompareScenarioValues(actual, e.Op, e.Value)) throw ScenarioFailure(Mismatch(e, actual));
}

void Until(ScenarioContext& c, Args a) {
    double limit = kDefaultUntilSeconds;
    // "within" counts as the limit only when the word two places before it is a comparison. In "A
    // == 5 within 2" the fourth word from the end is "==", so the last two words are cut off and
    // "A == 5" remains for SplitExpectation.
    if (a.size() >= 5 && a[a.size() - 2] == "within" && IsComparison(a[a.size() - 4])) {
        limit = SecondsArg(a.back(), "within");
        a = a.first(a.size() - 2);
    }
    // Split before the loop, so that a malformed expectation fails at once. Thrown inside the
    // loop, the same ScenarioFailure would be caught and tried again until the limit.
    Expectation e = SplitExpectation(a, "until QUERY OP VALUE [within SECONDS]");
    (void)c.LaunchedWorld();
    const double start = c.RealTime();
    // The query is tested before any frame runs, so a state that already holds costs no time, and
    // once more after the last frame before giving up. "within 0" therefore tests exactly once.
    while (true) {
        std::string last;
        // A query may find nothing yet (an object not spawned); it counts as not holding.
        try {
            std::string actual = RunScenarioQuery(c, e.Query);
            if (CompareScenarioValues(actual, e.Op, e.Value)) return;
            last = Mismatch(e, actual);
        } catch (const ScenarioFailure& f) {
            // Kept for the message at the limit, which then tells why the last try failed. Only
            // ScenarioFailure is retried; other exceptions end the command.
            last = f.what();
        }
        if (c.RealTime() - start >= limit - kTimeSlack)
            throw ScenarioFailure("not within " + FormatNumber(limit) + " s: " + last);
        c.RunFrame();
    }
}

void Print(ScenarioContext& c, Args a) {
    std::string text;
    for (const std::string& word : a)
        text += (text.empty() ? "" : " ") + word;
    // Read first: a query that fails must leave no half line before the file's FAIL line.
    const std::string value = RunScenarioQuery(c, a);
    c.Out() << c.Location() << ": " << text << " = " << value << "\n";
}

// ---- Input ----

void Click(ScenarioContext& c, Args a) {
    GameObject& object = ResolveScenarioRef(c.LaunchedWorld(), a[0]);
    Button& button = RequireComponent<Button>(object, "button");
    // A click that reaches nothing is the player's bad luck, not a fault of the script.
    (void)Platform::Current().Ui().ClickButton(button);
}

// The back key, a pad's Start, and the window losing the focus, which comes the same way.
void PressKey(ScenarioContext& c, Args a) {
    (void)c.LaunchedWorld();
    static constexpr std::pair<std::string_view, Key> kKeys[] = {
        {"escape", Key::Escape}, {"start", Key::Pause}, {"focus-lost", Key::FocusLost}};
    // A match returns from the function, so the line after the loop is reached only by an unknown
    // key. The event is queued and no frame is run here.
    for (const auto& [name, key] : kKeys)
        if (a[0] == name) return Input::QueueKeyDown(key);
    throw ScenarioFailure("unknown key " + a[0] + " (keys: escape, start, focus-lost)");
}

// Takes fractions and negative positions, as there is no range check against the screen.
float PixelArg(const std::string& text) {
    auto value = ParseScenarioNumber(text);
    if (!value) throw ScenarioFailure("bad number for a pointer position: " + text);
    return static_cast<float>(*value);
}

void Pointer(ScenarioContext& c, Args a) {
    (void)c.LaunchedWorld();
    constexpr std::string_view usage = "usage: pointer BUTTON down|up X Y, or pointer move X Y";
    PointerEvent event;
    // The command table lets through 3 or 4 arguments for both forms, so each form checks its own
    // count: "move X Y" has three, "0 down X Y" four. A move is sent with button 0.
    if (a[0] == "move") {
        if (a.size() != 3) throw ScenarioFailure(std::string(usage));
        event = {0, PointerAction::Move, PixelArg(a[1]), PixelArg(a[2])};
    } else {
        if (a.size() != 4 || (a[1] != "down" && a[1] != "up")) throw ScenarioFailure(std::string(usage));
        int button = IntArg(a[0], "pointer button");
        if (button < 0) throw ScenarioFailure("bad pointer button " + a[0]);
        event = {button, a[1] == "down" ? PointerAction::Down : PointerAction::Up, PixelArg(a[2]),
                 PixelArg(a[3])};
    }
    Input::QueuePointer(event);
}

void Call(ScenarioContext& c, Args a) {
    // A missing ARG is passed as null, which keeps it apart from an argument that is an empty
    // word. The pointer leads into the command's own words, so it holds only while the command
    // runs.
    CallScenarioMethod(ResolveScenarioRef(c.LaunchedWorld(), a[0]), a[1], a.size() > 2 ? &a[2] : nullptr);
}

void StartRoutine(ScenarioContext& c, Args a) {
    StartScenarioRoutine(ResolveScenarioRef(c.LaunchedWorld(), a[0]), a[1], a.size() > 2 ? &a[2] : nullptr);
}

// ---- Driving ----

float UnitArg(const std::string& text, std::string_view what) {
    auto value = ParseScenarioNumber(text);
    if (!value || *value < -1 || *value > 1)
        throw ScenarioFailure("bad " + std::string(what) + " (-1 to 1): " + text);
    return static_cast<float>(*value);
}

// The hold replaces the player's devices for its time and is released however the frames end.
struct DrivingHold {
    explicit DrivingHold(const DrivingCommand& command) { DrivingInput::Hold(command); }
    DrivingHold(const DrivingHold&) = delete;
    DrivingHold& operator=(const DrivingHold&) = delete;
    ~DrivingHold() { DrivingInput::ReleaseHold(); }
};

// All arguments are parsed and the launched world is asked for before the hold begins, so a bad
// line does not touch the player's devices.
void Drive(ScenarioContext& c, Args a) {
    DrivingCommand command;
    command.Throttle = UnitArg(a[0], "throttle");
    command.Steer = UnitArg(a[1], "steer");
    const double seconds = SecondsArg(a[2], "drive");
    (void)c.LaunchedWorld();
    // Must stay a named local: it lasts to the end of the function, also when RunFrame throws. An
    // unnamed temporary would release the hold before the first frame.
    const DrivingHold hold(command);
    const double start = c.RealTime();
    while (c.RealTime() - start < seconds - kTimeSlack)
        c.RunFrame();
}

// ---- Ad service ----

void Ads(ScenarioContext& c, Args a) {
    AdService& ads = c.Session().GetPlatform().Ads();
    const std::string& what = a[0];
    const bool takesValue = what == "fill" || what == "load-delay";
    if (what != "watch" && what != "close" && !takesValue)
        throw ScenarioFailure("unknown ads command " + what + " (fill, load-delay, watch, close)");
    // The table allows one or two arguments for every ads command; the exact count depends on the
    // word: two for fill and load-delay, one for watch and close.
    if (a.size() != (takesValue ? 2u : 1u))
        throw ScenarioFailure("usage: ads fill yes|no, ads load-delay SECONDS, ads watch, ads close");
    if (what == "fill") {
        if (a[1] != "yes" && a[1] != "no") throw ScenarioFailure("ads fill takes yes or no, not " + a[1]);
        ads.Settings().Fill = a[1] == "yes";
        return;
    }
    if (what == "load-delay") {
        ads.Settings().LoadDelay = SecondsArg(a[1], "ads load-delay");
        return;
    }
    RewardedVideoAd& video = ads.RewardedVideo();
    // Watch and Close answer false when there is nothing to act on, which fails the line, so a
    // script cannot go on as if the video had been seen.
    if (!(what == "watch" ? video.Watch() : video.Close()))
        throw ScenarioFailure("ads " + what + ": no rewarded video is showing");
    // The video's events reach the game at the start of a frame, as on a phone; one frame hands
    // them over, so the next line sees the reward paid, as after the world-report commands.
    c.RunFrame();
}

// ---- HTTP ----

constexpr std::string_view kHttpUsage = "usage: http route PATH STATUS [FILE], http delay PATH SECONDS";

std::string HttpPathArg(const std::string& path) {
    if (path.empty() || path.front() != '/') throw ScenarioFailure("an HTTP path starts with /: " + path);
    return path;
}

// The arguments start after the word "route", so a[0] is the path and a[1] the status. Both are
// checked before the server is asked for.
void HttpRoute(ScenarioContext& c, Args a) {
    const std::string path = HttpPathArg(a[0]);
    const int status = IntArg(a[1], "http route status");
    if (status < 100 || status > 599) throw ScenarioFailure("an HTTP status is from 100 to 599, not " + a[1]);
    HttpTestServer& server = c.Server();
    if (a.size() < 3) {
        server.Route(path, status, {});
        return;
    }
    // A file is found relative to the script's own folder, not the working directory. From a
    // script in "tests", "data/../a.json" becomes "tests/a.json"; the path is shortened as text,
    // without looking at the disk.
    const std::filesystem::path file = (c.Script().parent_path() / a[2]).lexically_normal();
    if (!std::filesystem::is_regular_file(file))
        throw ScenarioFailure("http route: no file " + a[2] + " relative to the script");
    try {
        server.RouteFile(path, status, file);
    } catch (const std::exception& e) {
        throw ScenarioFailure(std::string("http route: ") + e.what());
    }
}

void HttpDelay(ScenarioContext& c, Args a) {
    // The table's limit of four words is there for "route" with a file, so "delay PATH SECONDS"
    // with a word too many gets this far and is refused here.
    if (a.size() != 2) throw ScenarioFailure(std::string(kHttpUsage));
    c.Server().Delay(HttpPathArg(a[0]), SecondsArg(a[1], "http delay"));
}

// Drops the subcommand word before handing the rest on, so both handlers count their arguments
// from the path.
void Http(ScenarioContext& c, Args a) {
    if (a[0] == "route") {
        HttpRoute(c, a.subspan(1));
    } else if (a[0] == "delay") {
        HttpDelay(c, a.subspan(1));
    } else {
        throw ScenarioFailure("unknown http command " + a[0] + " (route, delay)");
    }
}

// The one place that lists the commands of the format. A row without a handler would fail its
// line as not available yet, so a script never passes by skipping it.
constexpr ScenarioCommand kCommands[] = {
    {"set-int", 2, 2, "set-int KEY N", SetInt},
    {"set-string", 2, 2, "set-string KEY S", SetString},
    {"delete-key", 1, 1, "delete-key KEY", DeleteKey},
    {"override", 3, 3, "override Type Field VALUE", Override},
    {"frame-step", 1, 1, "frame-step SECONDS", FrameStep},
    {"timescale", 1, 1, "timescale VALUE", TimeScale},
    {"screen-size", 2, 2, "screen-size W H", ScreenSize},
    {"launch", 0, 1, "launch [SCENE]", Launch},
    {"restart", 0, 0, "restart", Restart},
    {"frames", 1, 1, "frames N", Frames},
    {"wait", 1, 1, "wait SECONDS", Wait},
    {"wait-game", 1, 1, "wait-game SECONDS", WaitGame},
    {"until", 3, -1, "until QUERY OP VALUE [within SECONDS]", Until},
    {"click", 1, 1, "click REF", Click},
    {"call", 2, 3, "call REF METHOD [ARG]", Call},
    {"start-routine", 2, 3, "start-routine REF NAME [ARG]", StartRoutine},
    {"key", 1, 1, "key escape", PressKey},
    {"pointer", 3, 4, "pointer BUTTON down|up X Y, or pointer move X Y", Pointer},
    {"drive", 3, 3, "drive THROTTLE STEER SECONDS", Drive},
    {"place", 2, 2, "place REF TARGET", RunPlace},
    {"trigger-enter", 2, 2, "trigger-enter A B", RunTriggerEnter},
    {"trigger-stay", 2, 3, "trigger-stay A B [N]", RunTriggerStay},
    {"trigger-exit", 2, 2, "trigger-exit A B", RunTriggerExit},
    {"collide", 2, 2, "collide A B", RunCollide},
    {"ads", 1, 2, "ads fill yes|no, ads load-delay SECONDS, ads watch, ads close", Ads},
    {"http", 3, 4, "http route PATH STATUS [FILE], http delay PATH SECONDS", Http},
    {"expect", 3, -1, "expect QUERY OP VALUE", Expect},
    {"print", 1, -1, "print QUERY", Print},
};

}  // namespace

// The words must include at least the command's name, since words[0] is read without a check; a
// blank line has to be dropped by the caller.
void RunScenarioCommand(ScenarioContext& context, std::span<const std::string> words) {
    const ScenarioCommand* command = nullptr;
    for (const ScenarioCommand& row : kCommands)
        if (row.Name == words[0]) command = &row;
    if (!command) throw ScenarioFailure("unknown command " + words[0]);
    if (!command->Run) throw ScenarioFailure(words[0] + " is not available yet");
    // The command's own name is not counted: "call REF METHOD" has 2 arguments, within the row's 2
    // to 3. A negative MaxArgs means no upper limit, as for "until", "expect" and "print", whose
    // queries vary in length.
    int args = static_cast<int>(words.size()) - 1;
    if (args < command->MinArgs || (command->MaxArgs >= 0 && args > command->MaxArgs))
        throw ScenarioFailure("usage: " + std::string(command->Usage));
    // Handlers such as Override index their required words without testing the size, relying on
    // the check above. Lowering a row's minimum therefore means adding a check to its handler.
    command->Run(context, words.subspan(1));
}

}  // namespace engine
