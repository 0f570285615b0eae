#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace engine {

// What one scenario file came to: passed, or the first line that failed and why (line 0: the
// file as a whole, e.g. it cannot be read).
struct ScenarioResult {
    bool Passed = true;
    int Line = 0;
    std::string Message;
};

// Runs scenario scripts headless, each in a fresh run of the app: a new temporary data directory
// (named after the app) with an empty store, game state at its start values (through the callback
// the game passes in, since the engine knows nothing of the game's state), no survivors, an empty log.
class ScenarioRunner {
public:
    ScenarioRunner(std::string appName, std::function<void()> resetGameState, std::ostream& out);

    // One file; `print` lines go to the output stream, nothing else.
    ScenarioResult RunFile(const std::filesystem::path& file);
    // Every file in turn: "PASS FILE" or "FAIL FILE:LINE: MESSAGE" each, then "N passed, N failed".
    // Returns the process exit status: 0 only when every file passed.
    int RunAll(const std::vector<std::string>& files);

private:
    ScenarioResult RunLines(const std::filesystem::path& file, const std::filesystem::path& dataDir);

    std::string appName_;
    std::function<void()> resetGameState_;
    std::ostream& out_;
};

// The line the runner prints for one file's result.
[[nodiscard]] std::string FormatScenarioResult(const std::string& file, const ScenarioResult& result);

}  // namespace engine
