#pragma once

#include <span>
#include <string>
#include <string_view>

namespace engine {

class ScenarioContext;

// One command of the format: its name, how many arguments it takes (MaxArgs -1: any number),
// and what it does (none yet: the command fails its line as not available). The table lives in
// scenario_commands.cpp; adding a command is one row there and a handler, in that file or in a
// file of its own beside it.
struct ScenarioCommand {
    std::string_view Name;
    int MinArgs = 0;
    int MaxArgs = 0;
    std::string_view Usage;
    void (*Run)(ScenarioContext& context, std::span<const std::string> args) = nullptr;
};

// Runs one command line (name first). Throws ScenarioFailure when it cannot run or does not hold.
void RunScenarioCommand(ScenarioContext& context, std::span<const std::string> words);

}  // namespace engine
