/*
 * Sends each line to up to three places: the window in memory, the open file and stderr. The three
 * public writers differ only in the kind they pass to Put, which decides the file's prefix and
 * flush and whether stderr gets the line. The window stores the bare text, so a count matches a
 * warning without its "warning: " prefix.
 */
#include "engine/base/log.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <memory>

#include "engine/base/log_file.h"

namespace engine {
namespace {

enum class Kind { Diagnostic, Warning, Error };

struct LogState {
    std::deque<std::string> lines;
    bool echo = true;
    bool verbose = false;
    std::unique_ptr<LogFile> file;
    // The time prefix is made anew only when the second changes.
    std::time_t stampedAt = -1;
    // The date, the time and their spaces take 20 characters and the closing zero one more, so 24
    // is enough. A longer format needs a larger array.
    std::array<char, 24> stamp{};
};

LogState& State() {
    // Built at first use, so code that runs during static initialisation can log too.
    static LogState state;
    return state;
}

std::string_view KindName(Kind kind) {
    switch (kind) {
        case Kind::Warning:
            return "warning: ";
        case Kind::Error:
            return "error: ";
        default:
            return "";
    }
}

void ToFile(LogState& state, Kind kind, std::string_view line) {
    const std::time_t now = std::time(nullptr);
    // Starting at -1 makes the first line build the stamp. Lines within the same second then reuse
    // it.
    if (now != state.stampedAt) {
        state.stampedAt = now;
        std::tm local{};
        localtime_r(&now, &local);
        std::strftime(state.stamp.data(), state.stamp.size(), "%Y-%m-%d %H:%M:%S ", &local);
    }
    std::string entry(state.stamp.data());
    entry += KindName(kind);
    entry += line;
    state.file->Append(entry);
    // A warning or an error may come just before the end: it is on disk at once.
    if (kind != Kind::Diagnostic) state.file->Flush();
}

void Put(Kind kind, std::string_view line) {
    auto& state = State();
    // Room is made before the new line goes in, so the window never exceeds kWindow.
    if (state.lines.size() >= Log::kWindow) state.lines.pop_front();
    state.lines.emplace_back(line);
    if (state.file) ToFile(state, kind, line);
    // The length is passed along because a string_view need not end in a zero.
    if (state.echo && (kind != Kind::Diagnostic || state.verbose))
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace

void Log::Write(std::string_view line) {
    Put(Kind::Diagnostic, line);
}

void Log::Warning(std::string_view line) {
    Put(Kind::Warning, line);
}

void Log::Error(std::string_view line) {
    Put(Kind::Error, line);
}

const std::deque<std::string>& Log::Lines() {
    return State().lines;
}

int Log::Count(std::string_view line) {
    const auto& lines = State().lines;
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

void Log::Clear() {
    State().lines.clear();
}

void Log::SetEcho(bool echo) {
    State().echo = echo;
}

void Log::SetVerbose(bool verbose) {
    State().verbose = verbose;
}

bool Log::OpenFile(const std::filesystem::path& file) {
    if (file.empty()) {
        std::fputs("no home folder (HOME is unset) and no XDG_STATE_HOME: the log file is not kept\n",
                   stderr);
        return false;
    }
    std::string error;
    std::unique_ptr<LogFile> opened = LogFile::Open(file, error);
    if (!opened) {
        std::fprintf(stderr, "the log file %s cannot be opened (%s); the log is not kept\n", file.c_str(),
                     error.c_str());
        return false;
    }
    // Replaced only after a successful open, so a failed one leaves an earlier file in use.
    State().file = std::move(opened);
    return true;
}

void Log::CloseFile() {
    State().file.reset();
}

}  // namespace engine
