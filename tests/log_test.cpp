#include "engine/base/log.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/base/log_file.h"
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

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LogFileTest : public LogWindow {
protected:
    void SetUp() override {
        LogWindow::SetUp();
        dir = fs::temp_directory_path() / ("haulage-log-file-" + std::to_string(getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override {
        Log::CloseFile();
        fs::remove_all(dir);
        LogWindow::TearDown();
    }
    fs::path dir;
};

// Past its limit the file is begun anew and the one before kept beside it: the newest lines stay,
// in at most twice the limit, and a later run appends to what is there.
TEST_F(LogFileTest, KeepsTheNewestLinesWithinTwiceItsLimit) {
    const fs::path file = dir / "state" / "game.log";
    constexpr std::size_t kLimit = 1000;
    std::string error;
    {
        auto log = engine::LogFile::Open(file, error, kLimit);
        ASSERT_TRUE(log) << error;
        for (int i = 0; i < 400; ++i)
            log->Append("line " + std::to_string(i));
    }
    fs::path older = file;
    older += ".1";
    const std::string newest = ReadAll(file);
    EXPECT_LE(newest.size(), kLimit);
    EXPECT_LE(fs::file_size(older), kLimit);
    EXPECT_TRUE(newest.ends_with("line 399\n"));
    EXPECT_NE(ReadAll(older).find("line 2"), std::string::npos);
    EXPECT_EQ(ReadAll(older).find("line 0\n"), std::string::npos) << "the oldest lines are gone";
    {
        auto log = engine::LogFile::Open(file, error, kLimit);
        ASSERT_TRUE(log) << error;
        log->Append("next run");
    }
    EXPECT_EQ(ReadAll(file), newest + "next run\n");
}

// A diagnostic line goes to the file only; a warning or an error to stderr too, and to the file at
// once with its kind; --verbose prints the diagnostic lines as well. The window sees every line.
TEST_F(LogFileTest, DiagnosticLinesGoToTheFileWarningsAndErrorsToStderrToo) {
    const fs::path file = dir / "game.log";
    Log::SetEcho(true);
    ASSERT_TRUE(Log::OpenFile(file));
    testing::internal::CaptureStderr();
    Log::Write("In");
    Log::Warning("no sound device");
    Log::Error("not saved");
    Log::SetVerbose(true);
    Log::Write("0");
    Log::SetVerbose(false);
    const std::string printed = testing::internal::GetCapturedStderr();
    Log::SetEcho(false);
    EXPECT_EQ(printed, "no sound device\nnot saved\n0\n");
    const std::string kept = ReadAll(file);
    EXPECT_NE(kept.find(" warning: no sound device\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find(" error: not saved\n"), std::string::npos) << kept;
    Log::CloseFile();
    const std::string closed = ReadAll(file);
    EXPECT_NE(closed.find(" In\n"), std::string::npos) << closed;
    EXPECT_NE(closed.find(" 0\n"), std::string::npos) << closed;
    EXPECT_EQ(Log::Count("In"), 1);
    EXPECT_EQ(Log::Count("not saved"), 1);
}

// A log file that cannot be opened stops nothing: it says so once, and the log goes on in memory.
TEST_F(LogFileTest, AFileThatCannotBeOpenedSaysSoAndTheLogGoesOn) {
    fs::create_directories(dir / "taken.log");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Log::OpenFile(dir / "taken.log"));
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("taken.log cannot be opened"), std::string::npos) << printed;
    Log::Write("In");
    EXPECT_EQ(Log::Count("In"), 1);
}

}  // namespace
