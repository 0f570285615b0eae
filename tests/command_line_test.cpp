/*
 * Runs the command-line parser on made-up argument lists and checks the first mistake it reports,
 * or the values it fills in. Refusals go through one helper that returns just the error text,
 * where an empty string means the words were accepted. The option table, the help text and the
 * parser are checked against each other in both directions, so an option added to one of them
 * alone fails here. The remaining tests pin exact messages, so rewording a refusal means changing
 * it here too.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

// The list is taken by value, so the program name can be put in front, where argv[0] is expected,
// without changing the caller's words.
std::string MistakeOf(std::vector<const char*> words) {
    words.insert(words.begin(), "haulage");
    return ParseCommandLine(static_cast<int>(words.size()), words.data()).error;
}

TEST(CommandLine, EveryOptionHasItsLineInTheHelp) {
    const std::string help = Usage();
    for (const CommandLineOption& option : CommandLineOptions()) {
        // The leading newline and the two spaces after the name or argument pin a whole entry: a
        // longer option that starts with the same letters, or a mention in running text, does not
        // count.
        std::string line = "\n  " + std::string(option.Name);
        if (!option.Argument.empty()) line += " " + std::string(option.Argument);
        EXPECT_NE(help.find(line + "  "), std::string::npos) << line.substr(1) << " is not in --help";
    }
}

TEST(CommandLine, TheHelpNamesNoOptionTheParserDoesNotTake) {
    const std::string help = Usage();
    std::set<std::string> named;
    // The last character must be a letter, so a dash that ends a name in the text is left out of
    // the match.
    const std::regex option("--[a-z][a-z-]*[a-z]");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it)
        named.insert(it->str());
    // With no names found the loop below would check nothing and still pass.
    ASSERT_FALSE(named.empty());
    // Each name is tried without a value, so a complaint such as "--data-dir needs a value" is
    // fine: it shows the parser knows the option. rfind from position 0 looks at the start of the
    // message only.
    for (const std::string& name : named)
        EXPECT_NE(MistakeOf({name.c_str()}).rfind("unknown option", 0), 0U) << name << " is in --help";
    EXPECT_EQ(MistakeOf({"--bogus"}), "unknown option --bogus");
}

// Several of a window's options given to a run without one: the refusal names the same one
// whatever their order on the command line, the last of --fullscreen and --windowed for those two.
TEST(CommandLine, ARunWithoutAWindowNamesOneOfItsWindowOptionsInAFixedOrder) {
    const std::string refused = "--headless runs without a window: it takes no ";
    // --quality comes first on the line, yet --screenshot is named.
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
    // --quality is given first again, but --screensize outranks it.
    EXPECT_EQ(MistakeOf({"--list-levels", "--quality", "0", "--screensize", "800x600"}),
              "--list-... runs without a window: it takes no --screensize");
    EXPECT_EQ(MistakeOf({"--autopilot", "--quality", "0"}),
              "--autopilot runs without a window: it takes no --quality");
}

// What getopt_long's conventions let a player write, and what it must still refuse: one case each.
TEST(CommandLine, TakesValuesAfterAnEqualsSignAndEndsOptionsAtTwoDashes) {
    struct Case {
        std::vector<const char*> Words;
        std::string Mistake;
    };
    // Unlike getopt_long, a shortened name such as --lev is refused. A word after "--" is still
    // refused when no list option is open to take it.
    const std::vector<Case> cases = {
        {{"--mode=parking", "--level=3"}, ""},
        {{"--mode", "parking", "--level", "3"}, ""},
        {{"--data-dir="}, "--data-dir needs a value, not an empty one"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--lev", "3"}, "unknown option --lev"},
        {{"--levels=3"}, "unknown option --levels"},
        {{"-x"}, "unknown option -x"},
        {{"stray"}, "unknown option stray"},
        {{"--", "stray"}, "unknown option stray"},
        {{"--scenario"}, "--scenario needs at least one file"},
        {{"--level=0", "--mode=offroad"}, "--level is 1 to 16, not 0"},
        {{"-h"}, ""},
    };
    for (const Case& c : cases) {
        std::string words;
        for (const char* w : c.Words)
            words += std::string(" ") + w;
        EXPECT_EQ(MistakeOf(c.Words), c.Mistake) << "haulage" << words;
    }
    std::vector<const char*> words = {"haulage", "--mode=parking", "--level=3", "--data-dir=x"};
    const CommandLine joined = ParseCommandLine(static_cast<int>(words.size()), words.data());
    // Stops the test here, since reading an empty optional below would be undefined.
    ASSERT_TRUE(joined.start.has_value());
    EXPECT_FALSE(joined.start->Offroad);
    EXPECT_EQ(joined.start->Level, 3);
    EXPECT_EQ(joined.dataDir, "x");
}

// A list option's values run to the next option; after "--" every word is one, dashes and all.
TEST(CommandLine, AListOptionTakesTheWordsAfterItAndAfterTwoDashes) {
    std::vector<const char*> words = {"haulage", "--scenario=a.scn", "b.scn", "--", "--c.scn", "-"};
    const CommandLine cl = ParseCommandLine(static_cast<int>(words.size()), words.data());
    EXPECT_EQ(cl.error, "");
    EXPECT_EQ(cl.scenarios, (std::vector<std::string>{"a.scn", "b.scn", "--c.scn", "-"}));
    // --verbose closes the list, so b.scn belongs to no option and is refused.
    words = {"haulage", "--scenario", "a.scn", "--verbose", "b.scn"};
    EXPECT_EQ(ParseCommandLine(static_cast<int>(words.size()), words.data()).error, "unknown option b.scn");
}

}  // namespace
