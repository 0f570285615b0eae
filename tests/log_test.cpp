/*
 * Checks that the log holds a bounded window of its newest lines, first by direct writes and then
 * through the log-count check of a scenario script. The log is reached by static calls and so is
 * shared by the whole test program. The fixture therefore empties it and turns the echo off before
 * a test, then empties it and turns the echo on again after.
 */
#include "engine/base/log.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/resources.h"
#include "engine/scenario/scenario_runner.h"
#include "game/state/game_state.h"

namespace {

using engine::Log;

class LogWindow : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override {
        Log::Clear();
        Log::SetEcho(true);
    }
};

// A long run keeps only the recent lines: the oldest fall out one by one, and counting sees only
// what is kept.
TEST_F(LogWindow, KeepsOnlyTheMostRecentLines) {
    // Were kWindow 100, this would write 207 lines, 0 to 206, and keep 107 to 206. The extra 7
    // keeps the window from starting on a multiple of its own size.
    const size_t written = Log::kWindow * 2 + 7;
    for (size_t i = 0; i < written; ++i)
        Log::Write("line " + std::to_string(i));
    ASSERT_EQ(Log::Lines().size(), Log::kWindow);
    EXPECT_EQ(Log::Lines().front(), "line " + std::to_string(written - Log::kWindow));
    EXPECT_EQ(Log::Lines().back(), "line " + std::to_string(written - 1));
    EXPECT_EQ(Log::Count("line 0"), 0);
    EXPECT_EQ(Log::Count("line " + std::to_string(written - Log::kWindow - 1)), 0);
    EXPECT_EQ(Log::Count("line " + std::to_string(written - Log::kWindow)), 1);
    Log::Write("line " + std::to_string(written - 1));
    EXPECT_EQ(Log::Count("line " + std::to_string(written - 1)), 2);
    EXPECT_EQ(Log::Count("line " + std::to_string(written - Log::kWindow)), 0);
}

// The same window in a scenario run: a script's log-count reads it.
TEST_F(LogWindow, AScenarioCountsInTheWindow) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("haulage-log-window-" + std::to_string(getpid()) + ".scn");
    {
        // The enclosing block closes the stream, so the script is complete on disk before the
        // runner reads it.
        std::ofstream script(file);
        script << "launch " << (engine::Resources::Root() / "tests/scenes/routines.json").string() << "\n";
        for (size_t i = 0; i < Log::kWindow + 10; ++i)
            script << "call @ScenarioProbe WriteLog line-" << i << "\n";
        // The calls write line-0 to line-(kWindow + 9), so the first ten have fallen out and
        // line-10 is the oldest kept. One more line logged after the calls would push it out too.
        script << "expect log-count line-9 == 0\n";
        script << "expect log-count line-10 == 1\n";
        script << "expect log-count line-" << Log::kWindow + 9 << " == 1\n";
    }
    std::ostringstream out;
    engine::ScenarioRunner runner("haulage", game::ResetGameState, out);
    const engine::ScenarioResult result = runner.RunFile(file);
    std::filesystem::remove(file);
    EXPECT_TRUE(result.Passed) << result.Line << ": " << result.Message;
    EXPECT_LE(Log::Lines().size(), Log::kWindow);
}

}  // namespace
