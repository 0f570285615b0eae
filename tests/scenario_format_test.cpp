/*
 * Checks the text side of scenario scripts: how values are printed, how text is read back as
 * numbers, and how two texts are compared. The parts depend on each other, because a comparison
 * gets both sides as text and must see through differences in spelling, such as 3 and 3.0. A
 * comparison that can be made answers true or false, while one that makes no sense throws. The
 * tests call free functions and share no state.
 */
#include "engine/scenario/scenario_value.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/type_registry.h"
#include "engine/scenario/scenario_parser.h"

namespace {

using engine::CompareScenarioValues;
using engine::FormatNumber;

TEST(ScenarioFormat, NumbersPrintInTheirShortestRoundTripForm) {
    EXPECT_EQ(FormatNumber(3), "3");
    EXPECT_EQ(FormatNumber(-12), "-12");
    EXPECT_EQ(FormatNumber(0.25), "0.25");
    EXPECT_EQ(FormatNumber(3.0), "3");
    // The sum is not the double nearest to 0.3, so a shorter form would read back as a different
    // number.
    EXPECT_EQ(FormatNumber(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(FormatNumber(1e21), "1e+21");
    // A float prints as the float it is, not as the double it widens to.
    EXPECT_EQ(FormatNumber(0.3f), "0.3");
    // The same bits as above, but passed as a double: the short form "0.3" would no longer read
    // back exactly, so the full digits appear.
    EXPECT_EQ(FormatNumber(static_cast<double>(0.3f)), "0.30000001192092896");
    EXPECT_EQ(FormatNumber(-0.5f), "-0.5");
}

// Scripts compare printed positions and amounts as text too, so the form must be the one a
// person writes: no exponent for everyday magnitudes, no sign on zero.
TEST(ScenarioFormat, NumbersPrintAsPlainDecimalsWithoutASignedZero) {
    EXPECT_EQ(FormatNumber(100000.0), "100000");
    EXPECT_EQ(FormatNumber(1e7f), "10000000");
    EXPECT_EQ(FormatNumber(-2500000.0), "-2500000");
    EXPECT_EQ(FormatNumber(0.0001), "0.0001");
    EXPECT_EQ(FormatNumber(1e-5f), "0.00001");
    EXPECT_EQ(FormatNumber(1e-7), "0.0000001");
    // The plain form still holds at 1e-7 and gives way to an exponent here.
    EXPECT_EQ(FormatNumber(1e-8), "1e-08");
    // Negative zero equals zero but keeps its sign bit, which ordinary formatting shows as "-0".
    EXPECT_EQ(FormatNumber(-0.0), "0");
    EXPECT_EQ(FormatNumber(-0.0f), "0");
    EXPECT_EQ(engine::FormatVec3({-0.0f, 1, -0.0f}), "0,1,0");
}

TEST(ScenarioFormat, BooleansVectorsAndColours) {
    EXPECT_EQ(engine::FormatBool(true), "true");
    EXPECT_EQ(engine::FormatBool(false), "false");
    EXPECT_EQ(engine::FormatVec3({1, -2.5f, 0.1f}), "1,-2.5,0.1");
    EXPECT_EQ(engine::FormatColor({0.2f, 0.2f, 0.2f, 1}), "0.2,0.2,0.2,1");
}

TEST(ScenarioFormat, FieldValuesByKind) {
    engine::FieldDesc number;
    number.Kind = engine::FieldKind::Float;
    // Float fields travel as doubles: a float member's value still prints in its short form.
    EXPECT_EQ(engine::FormatFieldValue(number, engine::Value(static_cast<double>(0.3f))), "0.3");
    // No float widens to exactly this value, so it must keep its double digits, unlike the value
    // above.
    EXPECT_EQ(engine::FormatFieldValue(number, engine::Value(0.1 + 0.2)), "0.30000000000000004");
    engine::FieldDesc flag;
    flag.Kind = engine::FieldKind::Bool;
    EXPECT_EQ(engine::FormatFieldValue(flag, engine::Value(true)), "true");
    engine::FieldDesc list;
    list.Kind = engine::FieldKind::Int;
    list.IsArray = true;
    EXPECT_EQ(engine::FormatFieldValue(list, engine::Value(engine::ValueList{1, 2, 30})), "1,2,30");
    engine::FieldDesc reference;
    reference.Kind = engine::FieldKind::Object;
    EXPECT_EQ(engine::FormatFieldValue(reference, engine::Value(static_cast<engine::GameObject*>(nullptr))),
              "null");
}

// The last member is the expected answer; the cases that must throw have no answer, so their test
// does not read it.
struct CompareCase {
    const char* actual;
    const char* op;
    const char* expected;
    bool holds;
};

TEST(ScenarioFormat, ComparesNumbersNumericallyAndTextAsText) {
    // The "~=" rows fix the tolerance from both sides: 0.30001 against 0.3 is off by 0.00001 and
    // passes, 0.3002 is off by 0.0002 and fails. In a list it applies to each number. The rows
    // with 10 and 9 would come out the other way round if compared as text.
    const CompareCase cases[] = {
        {"3", "==", "3.0", true},
        {"3", "!=", "3.0", false},
        {"10", ">", "9", true},
        {"10", "<", "9", false},
        {"2", "<=", "2", true},
        {"2", ">=", "2.5", false},
        {"0.30001", "~=", "0.3", true},
        {"0.3002", "~=", "0.3", false},
        {"1,2.00005,3", "~=", "1,2,3", true},
        {"1,2.5,3", "~=", "1,2,3", false},
        {"Haulage", "==", "Haulage", true},
        {"Haulage", "!=", "haulage", true},
        {"true", "==", "true", true},
        {"", "==", "", true},
        {"1,2,3", "==", "1,2,3", true},
        // Lists of numbers compare number by number with == and !=.
        {"1,0,-2.5", "==", "1.0,0,-2.50", true},
        {"1,0,-2.5", "==", "1, 0, -2.5", true},
        {"1,0,-2.5", "!=", "1,0,-2.5", false},
        {"1,0,-2.5", "==", "1,0,2.5", false},
        {"1,0,-2.5", "!=", "1,0,2.5", true},
        {"1,0", "==", "1,0,0", false},
        {"0.2,0.2,0.2,1", "~=", "0.2, 0.2, 0.2, 1", true},
    };
    for (const CompareCase& c : cases)
        EXPECT_EQ(CompareScenarioValues(c.actual, c.op, c.expected), c.holds)
            << c.actual << " " << c.op << " " << c.expected;
}

TEST(ScenarioFormat, OperatorsThatCannotCompareFailTheLine) {
    // Ordering needs a single number on each side, and "~=" needs numbers in equal count. Lists of
    // different length throw here with "~=", whereas "==" simply finds them unequal.
    const CompareCase cases[] = {
        {"abc", "<", "abd", false},    {"3", ">", "three", false}, {"abc", "~=", "abc", false},
        {"1,2", "~=", "1,2,3", false}, {"1", "=", "1", false},     {"1,2", "<", "1,3", false},
    };
    for (const CompareCase& c : cases)
        EXPECT_THROW((void)CompareScenarioValues(c.actual, c.op, c.expected), engine::ScenarioFailure)
            << c.actual << " " << c.op << " " << c.expected;
}

TEST(ScenarioFormat, ArgumentsReadAsNumbersOnlyWhenWhollyNumbers) {
    EXPECT_EQ(engine::ParseScenarioNumber("0.25"), 0.25);
    EXPECT_EQ(engine::ParseScenarioNumber(".5"), 0.5);
    EXPECT_EQ(engine::ParseScenarioNumber("+2"), 2.0);
    EXPECT_EQ(engine::ParseScenarioNumber("-1e3"), -1000.0);
    EXPECT_EQ(engine::ParseScenarioInt("+7"), 7);
    EXPECT_EQ(engine::ParseScenarioInt("-7"), -7);
    // One leading sign is allowed, not two, and the whole text must be used up: a trailing letter
    // or a leading space is enough to refuse it.
    for (const char* bad : {"", "+", "+-1", "++1", "1.5x", " 1", "ten"}) {
        EXPECT_FALSE(engine::ParseScenarioNumber(bad)) << bad;
        EXPECT_FALSE(engine::ParseScenarioInt(bad)) << bad;
    }
    // A fraction is refused as an integer, not cut down to 1.
    EXPECT_FALSE(engine::ParseScenarioInt("1.5"));
    // A frame step or a wait of nan or inf would never end a line.
    for (const char* notFinite : {"nan", "inf", "-inf", "1e400"})
        EXPECT_FALSE(engine::ParseScenarioNumber(notFinite)) << notFinite;
    // As text these two differ; they are equal only because a leading plus is read as part of a
    // number.
    EXPECT_TRUE(CompareScenarioValues("1", "==", "+1"));
}

TEST(ScenarioFormat, QuotedValuesUseTheScriptEscapes) {
    // The result is wrapped in quotes. Inner quotes and the backslash each gain a backslash, and
    // the newline and tab become the two-character forms \n and \t, so the value stays on one
    // script line.
    EXPECT_EQ(engine::QuoteScenarioValue("a \"b\"\\\n\t"), "\"a \\\"b\\\"\\\\\\n\\t\"");
}

}  // namespace
