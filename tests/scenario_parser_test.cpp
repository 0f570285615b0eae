/*
 * Pins the text layer of scenario scripts in three steps: one line split into words, a whole
 * script turned into numbered command lines, and ${NAME} variables filled in. The splitter and the
 * expander report bad input as a ScenarioFailure holding only a reason, while ParseScenario throws
 * a ScenarioParseError that also carries the line number. The tests share no state, and most walk
 * a table whose failures print the offending line.
 */
#include "engine/scenario/scenario_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::ParseScenario;
using engine::ScenarioFailure;
using engine::ScenarioParseError;
using engine::SplitScenarioLine;
using Words = std::vector<std::string>;

struct SplitCase {
    const char* line;
    Words words;
};

TEST(ScenarioParser, SplitsLinesIntoWords) {
    // C++ removes one layer of backslashes first, so the parser sees print "a \"quoted\" word" in
    // the escaped-quote case. Escapes are decoded only inside quotes: the unquoted a\nb keeps its
    // backslash. A # starts a comment only as the first non-blank character, which is why
    // #FinalStop survives as a word, and a quoted "" yields an empty word rather than none.
    const SplitCase cases[] = {
        {"frames 10", {"frames", "10"}},
        {"  frames \t 10  ", {"frames", "10"}},
        {"frames 10\r", {"frames", "10"}},
        {"", {}},
        {"   ", {}},
        {"# a comment with \"odd quotes", {}},
        {"   # an indented comment", {}},
        {"click #FinalStop", {"click", "#FinalStop"}},
        {"expect text @MainUI.Title == \"Two words\"",
         {"expect", "text", "@MainUI.Title", "==", "Two words"}},
        {"expect text /A == \"\"", {"expect", "text", "/A", "==", ""}},
        {"print \"a \\\"quoted\\\" word\"", {"print", "a \"quoted\" word"}},
        {"print \"back\\\\slash\"", {"print", "back\\slash"}},
        {"print \"line\\nbreak\\ttab\"", {"print", "line\nbreak\ttab"}},
        {"print a\\nb", {"print", "a\\nb"}},
        {"print \"#not a comment\"", {"print", "#not a comment"}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(SplitScenarioLine(c.line), c.words) << c.line;
}

// Serves both the quoting and the variable tests; the message is compared whole, so any rewording
// must be made here too.
struct BadCase {
    const char* line;
    const char* message;
};

TEST(ScenarioParser, RejectsBadQuoting) {
    const BadCase cases[] = {
        {"print \"never closed", "unmatched quote"},
        {"print \"ends in a backslash\\", "unmatched quote"},
        {"print \"bad \\q escape\"", "unknown escape \\q (use \\\", \\\\, \\n or \\t)"},
        {"print \"glued\"word", "a space must follow the closing quote"},
        {"print half\"quoted\"", "a quote inside an argument (quote the whole argument)"},
    };
    for (const BadCase& c : cases) {
        try {
            (void)SplitScenarioLine(c.line);
            // ADD_FAILURE records the failure and lets the loop go on, where FAIL would return and
            // hide the remaining cases.
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const ScenarioFailure& e) {
            EXPECT_STREQ(e.what(), c.message) << c.line;
        }
    }
}

TEST(ScenarioParser, NumbersCommandLinesAndSkipsTheRest) {
    auto lines = ParseScenario("# set-up\n\nlaunch\r\n  \nframes 3\nexpect scene == MainMenu");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Number, 3);
    EXPECT_EQ(lines[0].Words, Words{"launch"});
    EXPECT_EQ(lines[1].Number, 5);
    EXPECT_EQ(lines[2].Number, 6);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(lines[2].Words, (Words{"expect", "scene", "==", "MainMenu"}));
}

TEST(ScenarioParser, AByteOrderMarkIsNoPartOfTheFirstLine) {
    // A hex escape takes in every hex digit that follows, so the text after \xBF must not begin
    // with 0-9 or a-f unless the literal is split; launch is fine.
    auto lines = ParseScenario("\xEF\xBB\xBFlaunch\nframes 1\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Words, Words{"launch"});
    EXPECT_TRUE(ParseScenario("\xEF\xBB\xBF# only a comment\n").empty());
}

TEST(ScenarioParser, ReportsTheLineOfTheFirstBadOne) {
    try {
        (void)ParseScenario("launch\nframes 1\nprint \"open\nprint \"also open\n");
        FAIL() << "a bad script parsed";
    } catch (const ScenarioParseError& e) {
        EXPECT_EQ(e.Line, 3);
        EXPECT_STREQ(e.what(), "unmatched quote");
    }
}

TEST(ScenarioParser, ExpandsKnownVariablesOnly) {
    // An empty optional marks a name that is known but has no value yet, and it gets a different
    // message from an unknown name.
    const engine::ScenarioVariables vars{{"HTTP", std::string("http://127.0.0.1:4000")},
                                         {"LATER", std::nullopt}};
    EXPECT_EQ(engine::ExpandScenarioVariables("${HTTP}/feed.xml", vars), "http://127.0.0.1:4000/feed.xml");
    EXPECT_EQ(engine::ExpandScenarioVariables("a${HTTP}b${HTTP}", vars),
              "ahttp://127.0.0.1:4000bhttp://127.0.0.1:4000");
    EXPECT_EQ(engine::ExpandScenarioVariables("no variables $ {x}", vars), "no variables $ {x}");
    const BadCase bad[] = {
        {"${NOPE}/x", "unknown variable ${NOPE}"},
        {"${LATER}", "${LATER} is not available yet"},
        {"${HTTP", "${ without a closing }"},
    };
    for (const BadCase& c : bad) {
        try {
            (void)engine::ExpandScenarioVariables(c.line, vars);
            ADD_FAILURE() << "expanded: " << c.line;
        } catch (const ScenarioFailure& e) {
            EXPECT_STREQ(e.what(), c.message) << c.line;
        }
    }
}

}  // namespace
