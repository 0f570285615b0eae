#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

std::string MistakeOf(std::vector<const char*> words) {
    words.insert(words.begin(), "haulage");
    return ParseCommandLine(static_cast<int>(words.size()), words.data()).error;
}

TEST(CommandLine, EveryOptionHasItsLineInTheHelp) {
    const std::string help = Usage();
    for (const CommandLineOption& option : CommandLineOptions()) {
        std::string line = "\n  " + std::string(option.Name);
        if (!option.Argument.empty()) line += " " + std::string(option.Argument);
        EXPECT_NE(help.find(line + "  "), std::string::npos) << line.substr(1) << " is not in --help";
    }
}

TEST(CommandLine, TheHelpNamesNoOptionTheParserDoesNotTake) {
    const std::string help = Usage();
    std::set<std::string> named;
    const std::regex option("--[a-z][a-z-]*[a-z]");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it)
        named.insert(it->str());
    ASSERT_FALSE(named.empty());
    for (const std::string& name : named)
        EXPECT_NE(MistakeOf({name.c_str()}).rfind("unknown option", 0), 0U) << name << " is in --help";
    EXPECT_EQ(MistakeOf({"--bogus"}), "unknown option --bogus");
}

// Several of a window's options given to a run without one: the refusal names the same one
// whatever their order on the command line, the last of --fullscreen and --windowed for those two.
TEST(CommandLine, ARunWithoutAWindowNamesOneOfItsWindowOptionsInAFixedOrder) {
    const std::string refused = "--headless runs without a window: it takes no ";
    EXPECT_EQ(MistakeOf({"--headless", "--quality", "2", "--screenshot", "a.png@1", "--click", "1,1@1"}),
              refused + "--screenshot");
    EXPECT_EQ(MistakeOf({"--headless", "--drag", "1,1-2,2@1-2", "--focus-out", "1", "--key", "up@1"}),
              refused + "--key");
    EXPECT_EQ(MistakeOf({"--headless", "--drag", "1,1-2,2@1-2", "--focus-out", "1"}),
              refused + "--focus-out");
    EXPECT_EQ(MistakeOf({"--headless", "--quality", "2", "--timings", "--drag", "1,1-2,2@1-2"}),
              refused + "--drag");
    EXPECT_EQ(MistakeOf({"--headless", "--fullscreen", "--quality", "4", "--windowed"}),
              refused + "--windowed");
    EXPECT_EQ(MistakeOf({"--headless", "--windowed", "--screensize", "800x600", "--fullscreen"}),
              refused + "--fullscreen");
    EXPECT_EQ(MistakeOf({"--list-levels", "--quality", "0", "--screensize", "800x600"}),
              "--list-... runs without a window: it takes no --screensize");
    EXPECT_EQ(MistakeOf({"--autopilot", "--quality", "0"}),
              "--autopilot runs without a window: it takes no --quality");
}

}  // namespace
