#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace engine {

// The platform log: every line is written to stderr, and the most recent ones are kept in memory
// (tests and scenario scripts count them). Only a window of recent lines is kept, as a long run
// writes a few lines per scene visit for ever. One log per process; the app's run resets it
// between scenario files.
class Log {
public:
    // The lines kept: older ones fall out as new ones come.
    static constexpr std::size_t kWindow = 4096;

    static void Write(std::string_view line);
    // The window of recent lines, oldest first.
    static const std::deque<std::string>& Lines();
    // How many lines of the window are exactly `line`.
    static int Count(std::string_view line);
    static void Clear();
    // Scenario runs and tests switch stderr echo off to keep their output readable.
    static void SetEcho(bool echo);
};

}  // namespace engine
