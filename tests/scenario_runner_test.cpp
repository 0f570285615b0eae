/*
 * Runs scenario scripts through a ScenarioRunner and checks what a caller gets back. RunFile
 * returns one result with a pass flag, a line and a message; RunAll takes a list of files, writes
 * a PASS or FAIL line for each and a summary to the stream given to the runner, and returns 0 or 1
 * here. The scripts come from the scenario folder under the resource root, apart from a few odd
 * files made in a temporary folder. Tests that turn the log echo off turn it on again as their
 * last step.
 */
#include "engine/scenario/scenario_runner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/log.h"
#include "engine/base/resources.h"
#include "engine/core/type_registry.h"
#include "game/state/game_state.h"

namespace {

namespace fs = std::filesystem;

fs::path Script(const std::string& name) {
    return engine::Resources::Root() / "tests/scenarios" / name;
}

// A script and the result expected of it. Lines count from 1, as the script that fails before its
// launch shows, and the message is compared whole, so a change of wording in the runner must be
// repeated here.
struct FailingScript {
    const char* file;
    int line;
    const char* message;
};

// The probe components exist for scripts alone: a plain run of the game, which never makes a
// runner, must not find them among the types its scene files may name.
TEST(ScenarioRunner, ProbeComponentsAreRegisteredByTheRunnerOnly) {
    const char* const probes[] = {"ScenarioProbe", "ScenarioContactCounter"};
    // Types stay registered once a runner has been made, so the check below can hold only in a
    // process that has made none. The first name stands for both.
    if (engine::TypeRegistry::Find(probes[0]))
        GTEST_SKIP() << "an earlier test of this process made a runner (ctest runs each test alone)";
    for (const char* probe : probes)
        EXPECT_EQ(engine::TypeRegistry::Find(probe), nullptr) << probe << " registered before any runner";
    std::ostringstream out;
    // Building the runner is enough to register the probes; no script is run.
    engine::ScenarioRunner runner("haulage", game::ResetGameState, out);
    for (const char* probe : probes)
        EXPECT_NE(engine::TypeRegistry::Find(probe), nullptr) << probe << " not registered by the runner";
}

// Each deliberately broken script stops at its first bad line with exactly this reason.
TEST(ScenarioRunner, FailingScriptsNameTheirLineAndReason) {
    const FailingScript cases[] = {
        {"unknown_command.scn", 2, "unknown command fly"},
        {"unmatched_quote.scn", 3, "unmatched quote"},
        {"bad_number.scn", 2, "bad number for frames: ten"},
        {"missing_object.scn", 2, "no object at /Nowhere"},
        {"missing_component.scn", 2, "/Probe has no text widget"},
        {"missing_field.scn", 2, "/Probe has no component with a field Speed"},
        {"expectation_mismatch.scn", 3, "field @ScenarioProbe GameTicks is \"1\", expected == \"2\""},
        {"until_timeout.scn", 3,
         "not within 1.5 s: field @ScenarioProbe GameTicks is \"2\", expected >= \"5\""},
        {"no_collider.scn", 2, "/Probe has no collider"},
        {"frames_before_launch.scn", 1, "the app is not launched yet (launch first)"},
        {"http_missing_file.scn", 2, "http route: no file no_such_feed.xml relative to the script"},
        {"http_bad_status.scn", 2, "an HTTP status is from 100 to 599, not 42"},
        {"bad_override.scn", 2, "override ScenarioProbe.GameTicks: not an integer: many"},
    };
    engine::Log::SetEcho(false);
    std::ostringstream out;
    // One runner serves every case, so a script that fails must also leave it fit to run the next
    // one.
    engine::ScenarioRunner runner("haulage", game::ResetGameState, out);
    for (const FailingScript& c : cases) {
        engine::ScenarioResult result = runner.RunFile(Script(c.file));
        EXPECT_FALSE(result.Passed) << c.file;
        EXPECT_EQ(result.Line, c.line) << c.file;
        EXPECT_EQ(result.Message, c.message) << c.file;
    }
    engine::Log::SetEcho(true);
}

TEST(ScenarioRunner, ASceneThatDoesNotLoadFailsTheLaunchLine) {
    engine::Log::SetEcho(false);
    std::ostringstream out;
    engine::ScenarioRunner runner("haulage", game::ResetGameState, out);
    engine::ScenarioResult result = runner.RunFile(Script("broken_scene.scn"));
    // The failure is charged to the script's launch line, not to a place inside the scene file.
    EXPECT_EQ(result.Line, 2);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. The rest of the message is left open, except that it must name the unknown
    // type.
    EXPECT_EQ(result.Message.rfind("the scene does not load: ", 0), 0u) << result.Message;
    EXPECT_NE(result.Message.find("NoSuchThing"), std::string::npos) << result.Message;
    engine::Log::SetEcho(true);
}

// None of these checks anything; each once passed, or hung the run.
TEST(ScenarioRunner, AFileThatIsNotAScriptWithCommandsFailsAsAWhole) {
    // The process id keeps test processes running side by side out of each other's folder; the
    // removal clears what an earlier process with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("haulage-scripts-" + std::to_string(getpid()));
    fs::remove_all(dir);
    // Makes the parent folder too, and gives a directory the name of a script, so the extension
    // alone cannot decide what is a script.
    fs::create_directories(dir / "folder.scn");
    std::ofstream(dir / "empty.scn") << "";
    std::ofstream(dir / "comments.scn") << "# only a comment\n\n";
    // Opening a named pipe for reading normally blocks until a writer comes, and none ever does
    // here, so the runner has to find out the file's kind before it waits on it.
    ASSERT_EQ(mkfifo((dir / "pipe.scn").c_str(), 0600), 0);
    const struct {
        fs::path File;
        const char* Message;
    } cases[] = {
        {Script("no_such_script.scn"), "the script cannot be opened (No such file or directory)"},
        {dir / "folder.scn", "the script is a folder, not a file"},
        {dir / "pipe.scn", "the script is a named pipe, not a file"},
        {"/dev/null", "the script is a character device, not a file"},
        {dir / "empty.scn", "the script runs no command"},
        {dir / "comments.scn", "the script runs no command"},
    };
    std::ostringstream out;
    engine::ScenarioRunner runner("haulage", game::ResetGameState, out);
    for (const auto& c : cases) {
        engine::ScenarioResult result = runner.RunFile(c.File);
        EXPECT_FALSE(result.Passed) << c.File;
        EXPECT_EQ(result.Line, 0) << c.File;
        EXPECT_EQ(result.Message, c.Message) << c.File;
    }
    fs::remove_all(dir);
}

// The second file would fail if the first one's store value, survivor or time scale reached it.
TEST(ScenarioRunner, EachFileStartsFromACleanRunAndTheSummaryCounts) {
    std::ostringstream out;
    engine::ScenarioRunner runner("haulage", game::ResetGameState, out);
    const std::string leaves = Script("leaves_state.scn").string();
    const std::string finds = Script("finds_clean_state.scn").string();
    const std::string fails = Script("unknown_command.scn").string();
    // The order matters: the script that leaves state behind must run before the one that looks
    // for it.
    EXPECT_EQ(runner.RunAll({leaves, finds}), 0);
    // The whole output is compared, so a passing script may add nothing beyond its own PASS line.
    EXPECT_EQ(out.str(), "PASS " + leaves + "\nPASS " + finds + "\n2 passed, 0 failed\n");

    // Empties the stream, so the second run's text is compared alone.
    out.str("");
    // With the failing file first, the PASS after it shows that a failure does not end the run.
    EXPECT_EQ(runner.RunAll({fails, finds}), 1);
    EXPECT_EQ(out.str(),
              "FAIL " + fails + ":2: unknown command fly\nPASS " + finds + "\n1 passed, 1 failed\n");
}

TEST(ScenarioRunner, FormatsResultLines) {
    // A default result counts as passed, and its line and message stay out of the text.
    EXPECT_EQ(engine::FormatScenarioResult("a.scn", {}), "PASS a.scn");
    EXPECT_EQ(engine::FormatScenarioResult("a.scn", {false, 7, "unknown command x"}),
              "FAIL a.scn:7: unknown command x");
    // Line breaks inside a message come out as the visible characters \r and \n, so each result
    // keeps to one line of output.
    EXPECT_EQ(engine::FormatScenarioResult("a.scn", {false, 2, "bad scene:\r\nline 4"}),
              "FAIL a.scn:2: bad scene:\\r\\nline 4");
}

// Whoever reads the output by lines must find each FAIL at the start of one, after any prints.
TEST(ScenarioRunner, APrintThatFailsLeavesNoHalfLine) {
    engine::Log::SetEcho(false);
    std::ostringstream out;
    engine::ScenarioRunner runner("haulage", game::ResetGameState, out);
    const std::string file = Script("print_then_fail.scn").string();
    EXPECT_EQ(runner.RunAll({file}), 1);
    EXPECT_EQ(out.str(), file + ":2: field @ScenarioProbe Label = awake\nFAIL " + file +
                             ":3: /Probe has no component with a field Speed\n0 passed, 1 failed\n");
    engine::Log::SetEcho(true);
}

}  // namespace
