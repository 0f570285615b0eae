#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The platform log. Every line is kept in a window of recent lines in memory (tests and scenario
// scripts count them; a long run writes a few lines per scene visit for ever, so only the recent
// ones stay) and written to the log file when one is open. On stderr go the warnings and errors
// (something the player may miss: a sound device, a link, a save that failed), and the diagnostic
// lines too only when verbose. One log per process; the app's run resets it between scenario files.
class Log {
public:
    // The lines kept: older ones fall out as new ones come.
    static constexpr std::size_t kWindow = 4096;

    // A diagnostic line: what the game noticed on its way, for whoever reads the log file.
    static void Write(std::string_view line);
    // Something went wrong that the run works round (a missing device, a refused link).
    static void Warning(std::string_view line);
    // Something went wrong that loses the player something (a setting not saved, a call that failed).
    static void Error(std::string_view line);

    // The window of recent lines, oldest first.
    static const std::deque<std::string>& Lines();
    // How many lines of the window are exactly `line`.
    static int Count(std::string_view line);
    static void Clear();
    // Scenario runs and tests switch stderr off altogether to keep their output readable.
    static void SetEcho(bool echo);
    // Diagnostic lines go to stderr as well (--verbose).
    static void SetVerbose(bool verbose);

    // From now on every line goes to `file` too (see LogFile), with its time and kind. A file that
    // cannot be opened leaves the log as it was and says so once on stderr; false then.
    static bool OpenFile(const std::filesystem::path& file);
    // Writes out what the file's buffer holds and closes it.
    static void CloseFile();
};

}  // namespace engine
