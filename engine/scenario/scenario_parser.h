#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Why a scenario line could not run or did not hold. The runner turns it into the file's FAIL line.
class ScenarioFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One command of a script: its line number (from 1) and its words, quotes and escapes resolved.
struct ScenarioLine {
    int Number = 0;
    std::vector<std::string> Words;
};

// Variables a script may use as ${NAME}. A name without a value is known to the format but its
// service is not part of this build, so using it fails rather than expanding to nothing.
using ScenarioVariables = std::map<std::string, std::optional<std::string>, std::less<>>;

// Splits one line into words. Blank lines and comment lines give no words. Throws ScenarioFailure
// on an unmatched quote, an unknown escape or a quote that does not stand at a word's edge.
[[nodiscard]] std::vector<std::string> SplitScenarioLine(std::string_view line);

// A bad line of a script, with its number.
struct ScenarioParseError : ScenarioFailure {
    ScenarioParseError(int line, const std::string& message) : ScenarioFailure(message), Line(line) {}
    int Line;
};
// Every command line of a script; the first bad line throws ScenarioParseError.
[[nodiscard]] std::vector<ScenarioLine> ParseScenario(std::string_view text);

// Replaces each ${NAME} in a word with its value; an unknown or unavailable name throws
// ScenarioFailure.
[[nodiscard]] std::string ExpandScenarioVariables(std::string_view word, const ScenarioVariables& variables);

}  // namespace engine
