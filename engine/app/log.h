#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The platform log: every line is kept in memory (tests and scenario scripts count them) and
// written to stderr. One log per process; the app's run resets it between scenario files.
class Log {
public:
    static void Write(std::string_view line);
    static const std::vector<std::string>& Lines();
    static int Count(std::string_view line);
    static void Clear();
    // Scenario runs and tests switch stderr echo off to keep their output readable.
    static void SetEcho(bool echo);
};

}  // namespace engine
