/*
 * Keeps a bounded window of recent lines in memory beside the stderr echo. The calls share one
 * state, built on first use.
 */
#include "engine/base/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
    std::deque<std::string> lines;
    bool echo = true;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(std::string_view line) {
    auto& state = State();
    // Dropping the oldest line first keeps the window at kWindow lines at most.
    if (state.lines.size() >= Log::kWindow) state.lines.pop_front();
    state.lines.emplace_back(line);
    // A string_view need not end in a null, so its length goes along as the precision.
    if (state.echo) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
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

}  // namespace engine
