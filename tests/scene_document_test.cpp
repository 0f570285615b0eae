#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_document.h"
#include "engine/core/scene_load_error.h"

namespace {

using engine::SceneDocument;
using engine::SceneNode;
using Kind = SceneNode::Kind;

SceneNode Parsed(const std::string& text, std::shared_ptr<const SceneDocument>& keep) {
    keep = SceneDocument::Parse("doc.json", text);
    return keep->Root();
}

// An object's members are read in the order of their keys, as the loader has always met them, and
// a key given twice keeps its last value.
TEST(SceneDocument, MembersComeInKeyOrderAndARepeatedKeyKeepsItsLastValue) {
    std::shared_ptr<const SceneDocument> doc;
    const SceneNode root = Parsed(R"({ "b": 1, "a": { "z": true, "y": null }, "b": 3, "B": "upper" })", doc);
    std::vector<std::string> keys;
    for (const SceneNode::Member& m : root.Entries())
        keys.emplace_back(m.Key);
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "b"}));
    EXPECT_EQ(root.Find("b").Integer(), 3);
    EXPECT_EQ(root.Find("a").MemberAt(0).Key, "y");
    EXPECT_TRUE(root.Find("a").Find("y").IsNull());
    EXPECT_TRUE(root.Find("a").Find("z").Bool());
    EXPECT_FALSE(root.Find("c").Exists());
    EXPECT_FALSE(root.Find("a").Find("b").Exists()) << "keys are looked for in their own object only";
}

// Numbers keep the kind the text gives them: the loader tells a 32-bit argument from one past it,
// and an integer from a number with a fraction.
TEST(SceneDocument, NumbersKeepTheirKind) {
    struct Case {
        const char* text;
        Kind kind;
        double number;
    };
    const std::vector<Case> cases = {
        {"-5", Kind::Integer, -5},
        {"5", Kind::Unsigned, 5},
        {"5.0", Kind::Float, 5},
        {"1e3", Kind::Float, 1000},
        {"-9223372036854775808", Kind::Integer, -9223372036854775808.0},
        {"18446744073709551615", Kind::Unsigned, 18446744073709551615.0},
        {"18446744073709551616", Kind::Float, 18446744073709551616.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::shared_ptr<const SceneDocument> doc;
        const SceneNode value = Parsed(std::string("[") + c.text + "]", doc)[0];
        EXPECT_EQ(value.GetKind(), c.kind);
        EXPECT_TRUE(value.IsNumber());
        EXPECT_EQ(value.Number(), c.number);
    }
}

TEST(SceneDocument, StringsArraysAndWhatIsNotThere) {
    std::shared_ptr<const SceneDocument> doc;
    const SceneNode root = Parsed(R"([ "caf\u00e9\n\"x\"", "same", "same", [ [], [ 1, 2 ] ], {} ])", doc);
    ASSERT_EQ(root.Size(), 5u);
    EXPECT_EQ(root[0].String(), "caf\xc3\xa9\n\"x\"");
    EXPECT_EQ(root[1].String(), "same");
    EXPECT_EQ(root[2].String(), "same");
    EXPECT_EQ(root[3].Size(), 2u);
    EXPECT_EQ(root[3][0].Size(), 0u);
    EXPECT_EQ(root[3][1][1].Integer(), 2);
    EXPECT_TRUE(root[4].IsObject());
    EXPECT_EQ(root[4].Size(), 0u);
    EXPECT_FALSE(root[5].Exists()) << "past the end";
    EXPECT_FALSE(root[0][0].Exists()) << "a string has no elements";
    EXPECT_EQ(root[0].Size(), 0u);
    EXPECT_FALSE(root.Find("x").Exists()) << "an array has no members";
    EXPECT_EQ(root[0].Number(), 0) << "a string is no number";
    int seen = 0;
    for (const SceneNode element : root[3][1].Items())
        seen += static_cast<int>(element.Integer());
    EXPECT_EQ(seen, 3);
}

TEST(SceneDocument, TextThatIsNotJsonNamesTheFileAndLine) {
    try {
        (void)SceneDocument::Parse("doc.json", "{\n \"a\": [1, 2,, 3] }");
        FAIL() << "broken text was read";
    } catch (const engine::SceneLoadError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("doc.json:2: not valid JSON", 0), 0u) << e.what();
    }
}

}  // namespace
