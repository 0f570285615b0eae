#include "engine/scenario/scenario_runner.h"

#include <stdlib.h>

#include <exception>
#include <ostream>
#include <system_error>

#include "engine/app/link_opener.h"
#include "engine/base/log.h"
#include "engine/base/regular_file.h"
#include "engine/scenario/scenario_commands.h"
#include "engine/scenario/scenario_components.h"
#include "engine/scenario/scenario_context.h"
#include "engine/scenario/scenario_parser.h"

namespace engine {
namespace {

// Far above any script a person writes.
constexpr std::size_t kMaxScriptBytes = std::size_t{4} << 20;

std::string ReadScript(const std::filesystem::path& file) {
    FileRead read = ReadRegularFile(file, kMaxScriptBytes, "a scenario script");
    if (!read.Ok()) throw ScenarioFailure("the script " + read.Reason);
    return std::move(read.Bytes);
}

// A directory of its own for this file's store, removed when the file is done.
class TemporaryDataDir {
public:
    explicit TemporaryDataDir(const std::string& appName) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (appName + "-scenario-XXXXXX")).string();
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string; afterwards it holds the real directory name.
        if (!mkdtemp(pattern.data())) throw ScenarioFailure("cannot make a temporary data directory");
        path_ = pattern;
    }
    // A copy would delete the same directory a second time, perhaps while the other owner still
    // uses it.
    TemporaryDataDir(const TemporaryDataDir&) = delete;
    TemporaryDataDir& operator=(const TemporaryDataDir&) = delete;
    ~TemporaryDataDir() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    [[nodiscard]] const std::filesystem::path& Path() const noexcept { return path_; }

private:
    std::filesystem::path path_;
};

// Each word expands to exactly one word, so a variable whose value contains spaces does not change
// the argument count.
std::vector<std::string> Expand(const std::vector<std::string>& words, const ScenarioVariables& variables) {
    std::vector<std::string> expanded;
    expanded.reserve(words.size());
    for (const std::string& word : words)
        expanded.push_back(ExpandScenarioVariables(word, variables));
    return expanded;
}

}  // namespace

ScenarioRunner::ScenarioRunner(std::string appName, std::function<void()> resetGameState, std::ostream& out)
    : appName_(std::move(appName)), resetGameState_(std::move(resetGameState)), out_(out) {
    RegisterScenarioComponents();
}

ScenarioResult ScenarioRunner::RunFile(const std::filesystem::path& file) {
    Log::Clear();
    // Links are recorded, never handed to the desktop: a script must not open a browser. They
    // stay recorded across a restart, as a browser opened stays open.
    LinkOpener::SetMode(LinkOpener::Mode::Record);
    LinkOpener::Clear();
    try {
        // The context lives inside RunLines, so it is destroyed before this directory is removed.
        TemporaryDataDir dataDir(appName_);
        return RunLines(file, dataDir.Path());
    } catch (const ScenarioParseError& e) {
        return {false, e.Line, e.what()};
    } catch (const std::exception& e) {
        return {false, 0, e.what()};
    }
}

ScenarioResult ScenarioRunner::RunLines(const std::filesystem::path& file,
                                        const std::filesystem::path& dataDir) {
    std::vector<ScenarioLine> lines = ParseScenario(ReadScript(file));
    // An empty file checks nothing: passing it would hide a script lost or cut to nothing.
    if (lines.empty()) throw ScenarioFailure("the script runs no command");
    ScenarioContext context(std::filesystem::absolute(file), dataDir, resetGameState_, out_);
    for (const ScenarioLine& line : lines) {
        context.SetLocation(file.string() + ":" + std::to_string(line.Number));
        try {
            RunScenarioCommand(context, Expand(line.Words, context.Variables()));
        } catch (const std::exception& e) {
            return {false, line.Number, e.what()};
        }
    }
    return {};
}

int ScenarioRunner::RunAll(const std::vector<std::string>& files) {
    Log::SetEcho(false);
    int passed = 0;
    int failed = 0;
    for (const std::string& file : files) {
        ScenarioResult result = RunFile(file);
        (result.Passed ? passed : failed) += 1;
        // Flushing after each file keeps finished results visible if a later script hangs or
        // crashes.
        out_ << FormatScenarioResult(file, result) << "\n" << std::flush;
    }
    Log::SetEcho(true);
    out_ << passed << " passed, " << failed << " failed\n" << std::flush;
    return failed == 0 ? 0 : 1;
}

std::string FormatScenarioResult(const std::string& file, const ScenarioResult& result) {
    if (result.Passed) return "PASS " + file;
    // One result, one line: line breaks in a reason (an error from a scene file, say) are written
    // as escapes.
    std::string message;
    for (char c : result.Message) {
        if (c == '\n')
            message += "\\n";
        else if (c == '\r')
            message += "\\r";
        else
            message += c;
    }
    return "FAIL " + file + ":" + std::to_string(result.Line) + ": " + message;
}

}  // namespace engine
