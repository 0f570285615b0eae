#pragma once

#include <span>
#include <string>
#include <string_view>

namespace engine {

class ScenarioContext;

using ScenarioArgs = std::span<const std::string>;

// One query of the format: its name, how many arguments it takes, whether it needs a loaded
// scene, and how it reads its value (none yet: the query fails as not available). The table lives
// in scenario_queries.cpp; a new query is one row there.
struct ScenarioQuery {
    std::string_view Name;
    int MinArgs = 0;
    int MaxArgs = 0;
    std::string_view Usage;
    bool NeedsScene = true;
    std::string (*Read)(ScenarioContext& context, ScenarioArgs args) = nullptr;
};

// The query that `words` (name first) ask for, with its argument count checked; throws
// ScenarioFailure for an unknown query or a wrong count.
[[nodiscard]] const ScenarioQuery& CheckScenarioQuery(ScenarioArgs words);
// The query's value as scripts see it.
[[nodiscard]] std::string RunScenarioQuery(ScenarioContext& context, ScenarioArgs words);

}  // namespace engine
