/*
 * Checks how JSON text becomes a tree of SceneNode values: member order, number kinds, strings,
 * absent nodes and the error for broken text. The small cases parse inline text and read the nodes
 * directly. The wider ones give the same text to nlohmann::json as well and let SameTree walk both
 * trees in step, so the library's reading is the expected result. In each case the test holds the
 * shared document for as long as it reads nodes taken from it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/regular_file.h"
#include "engine/base/resources.h"
#include "engine/core/scene_document.h"
#include "engine/core/scene_load_error.h"

namespace {

using engine::SceneDocument;
using engine::SceneNode;
using Kind = SceneNode::Kind;

// The document goes out through `keep` so that the caller holds it while reading the returned
// root. Were the pointer a local here, it would be released on return, before the first node is
// looked at.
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
    // Keys sort by byte value, so B (0x42) comes before a (0x61). Four members are written and
    // three are left, since b is given twice.
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "b"}));
    EXPECT_EQ(root.Find("b").Integer(), 3);
    // The nested object is sorted as well: it is written z, y, and y comes first.
    EXPECT_EQ(root.Find("a").MemberAt(0).Key, "y");
    EXPECT_TRUE(root.Find("a").Find("y").IsNull());
    EXPECT_TRUE(root.Find("a").Find("z").Bool());
    // A missing key gives a node whose Exists() is false, where the null member above is found and
    // is null.
    EXPECT_FALSE(root.Find("c").Exists());
    EXPECT_FALSE(root.Find("a").Find("b").Exists()) << "keys are looked for in their own object only";
}

// Numbers keep the kind the text gives them: the loader tells a 32-bit argument from one past it,
// and an integer from a number with a fraction.
TEST(SceneDocument, NumbersKeepTheirKind) {
    struct Case {
        const char* text;
        Kind kind;
        // What Number() must return whatever the kind, so integers are expected as their nearest
        // double.
        double number;
    };
    // A minus sign makes 5 an Integer instead of an Unsigned, and a fraction or an exponent makes
    // a Float even of whole values such as 5.0 and 1e3. -9223372036854775808 is the lowest signed
    // 64-bit value and 18446744073709551615 the highest unsigned one; one more than that no longer
    // fits and becomes a Float.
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
        // The number is wrapped in an array and read back as its element 0: "-5" is parsed as
        // "[-5]".
        const SceneNode value = Parsed(std::string("[") + c.text + "]", doc)[0];
        EXPECT_EQ(value.GetKind(), c.kind);
        EXPECT_TRUE(value.IsNumber());
        // Exact comparison works for 18446744073709551615 too: it has no double of its own, and
        // the value and the literal in the table both round to 18446744073709551616.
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
    // Element 3 is [ [], [1, 2] ], its element 1 is [1, 2], and element 1 of that is 2.
    EXPECT_EQ(root[3][1][1].Integer(), 2);
    EXPECT_TRUE(root[4].IsObject());
    EXPECT_EQ(root[4].Size(), 0u);
    // From here on nodes are asked for things their kind does not have. The answers are an absent
    // node, a size of 0 or the number 0, not an exception.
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

// The document's reading against a general JSON library's: the same tree (kinds, values, members
// in key order, a repeated key's last value) for every text it takes, and a refusal of every text
// it refuses.
::testing::AssertionResult SameTree(const SceneNode& node, const nlohmann::json& json,
                                    const std::string& at) {
    // `at` is the path walked so far, such as root.a[2], so a difference deep inside a large scene
    // says where it is.
    auto differ = [&](const std::string& what) {
        return ::testing::AssertionFailure() << at << ": " << what;
    };
    // The library's type picks the branch and the node has to agree with it. The first difference
    // ends the walk and is handed up unchanged through the recursive calls.
    switch (json.type()) {
        case nlohmann::json::value_t::null:
            return node.IsNull() ? ::testing::AssertionSuccess() : differ("not null");
        case nlohmann::json::value_t::boolean:
            return node.IsBool() && node.Bool() == json.get<bool>() ? ::testing::AssertionSuccess()
                                                                    : differ("not the same boolean");
        // For integers that fit 64 bits, the library uses its signed kind when the text has a
        // minus sign, -0 included, and its unsigned kind otherwise. That is the same split as
        // between Integer and Unsigned.
        case nlohmann::json::value_t::number_integer:
            return node.GetKind() == Kind::Integer && node.Integer() == json.get<std::int64_t>()
                       ? ::testing::AssertionSuccess()
                       : differ("not the same negative integer");
        case nlohmann::json::value_t::number_unsigned:
            return node.GetKind() == Kind::Unsigned && node.Unsigned() == json.get<std::uint64_t>()
                       ? ::testing::AssertionSuccess()
                       : differ("not the same unsigned integer");
        case nlohmann::json::value_t::number_float: {
            const double expected = json.get<double>();
            if (node.GetKind() != Kind::Float) return differ("not a float");
            // The bits are compared because 0.0 == -0.0 holds: with == a zero that lost its sign
            // would pass.
            if (std::bit_cast<std::uint64_t>(node.Number()) != std::bit_cast<std::uint64_t>(expected))
                return differ("float " + std::to_string(node.Number()) + " instead of " +
                              std::to_string(expected));
            return ::testing::AssertionSuccess();
        }
        case nlohmann::json::value_t::string:
            return node.IsString() && node.String() == json.get<std::string>()
                       ? ::testing::AssertionSuccess()
                       : differ("not the same string");
        case nlohmann::json::value_t::array: {
            // The sizes are compared first, so the loop below indexes both arrays within their
            // bounds.
            if (!node.IsArray() || node.Size() != json.size()) return differ("not an array of the same size");
            for (std::size_t i = 0; i < json.size(); ++i)
                if (auto r = SameTree(node[i], json[i], at + "[" + std::to_string(i) + "]"); !r) return r;
            return ::testing::AssertionSuccess();
        }
        case nlohmann::json::value_t::object: {
            if (!node.IsObject() || node.Size() != json.size())
                return differ("not an object of the same size");
            // The library's objects are ordered by key, so walking them beside MemberAt(0),
            // MemberAt(1) and so on checks the document's order as well as its values.
            std::size_t i = 0;
            for (const auto& [key, value] : json.items()) {
                const SceneNode::Member m = node.MemberAt(i++);
                if (m.Key != key) return differ("member " + std::string(m.Key) + " where " + key + " was");
                if (auto r = SameTree(m.Value, value, at + "." + key); !r) return r;
            }
            return ::testing::AssertionSuccess();
        }
        // The library has further kinds, such as binary, that reading JSON text does not produce.
        default:
            return differ("a kind JSON text does not give");
    }
}

TEST(SceneDocument, ReadsWhatAGeneralJsonReaderReadsAndRefusesWhatItRefuses) {
    const std::vector<std::string> texts = {
        // Whitespace of every kind, empty containers, nesting, a byte order mark.
        " \t\r\n{ \"a\" : [ ] , \"b\" : { } , \"c\" : [ [ [ ] ] ] } \n",
        "\xEF\xBB\xBF[1]",
        // Numbers at the edges of their kinds, signed zeros, exponents, the smallest doubles.
        "[0, -0, 0.0, -0.0, 1E2, 1e+2, 1e-2, 0.5e1, 123456789012345678901234567890]",
        "[9223372036854775807, -9223372036854775808, -9223372036854775809, 18446744073709551616]",
        "[1.7976931348623157e308, 4.9e-324, 2.2250738585072014e-308, 1e-400, -1e-400, 0.000001e-320]",
        "[3.141592653589793, 0.1, 0.30000000000000004, 1e22, 9007199254740993]",
        // Strings: escapes, surrogate pairs, characters of two to four bytes written as themselves.
        R"(["\"\\\/\b\f\n\r\t", "\u0000\u001f\u00e9\u20ac\uFFFF", "\ud83d\ude9a", ""])",
        "[\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x9A \xED\x9F\xBF \xF4\x8F\xBF\xBF\"]",
        // Keys: repeated (the last one kept), empty, with escapes, in an order that must be sorted.
        R"({"b": 1, "a": 2, "b": 3, "": 4, "\u0041": 5, "ab": 6, "a\u0000": 7})",
        "true",
        "false",
        "null",
        "\"alone\"",
        "-12",
        // Not JSON.
        "",
        " ",
        "[",
        "]",
        "{",
        "[1,]",
        "[,1]",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{1: 2}",
        "{'a': 1}",
        "[1 2]",
        "[01]",
        "[-]",
        "[1.]",
        "[.5]",
        "[1e]",
        "[1e+]",
        "[+1]",
        "[0x10]",
        "[NaN]",
        "[Infinity]",
        "[-Infinity]",
        "[tru]",
        "[nul]",
        "[True]",
        "[1] 2",
        "[1] x",
        "{} {}",
        "[\"a]",
        "[\"\\x\"]",
        "[\"\\u12\"]",
        "[\"\\u12G4\"]",
        "[\"\\ud83d\"]",
        "[\"\\ude9a\"]",
        "[\"\\ud83d\\u0041\"]",
        "[\"tab\there\"]",
        "[\"new\nline\"]",
        "[\"\xC0\xAF\"]",
        "[\"\xE0\x80\xAF\"]",
        "[\"\xED\xA0\x80\"]",
        "[\"\xF4\x90\x80\x80\"]",
        "[\"\xF8\x88\x80\x80\x80\"]",
        "[\"\x80\"]",
        "[\"\xC3\"]",
        "[\"\xE2\x82\"]",
        "\xEF\xBB[1]",
        "[1e400]",
        "[-1e400]",
        "/* */ [1]",
    };
    for (const std::string& text : texts) {
        // PrintToString escapes control characters and odd bytes, so the trace stays readable for
        // the texts that contain them.
        SCOPED_TRACE(::testing::PrintToString(text));
        nlohmann::json expected;
        bool theyRead = true;
        try {
            expected = nlohmann::json::parse(text);
        } catch (const nlohmann::json::exception&) {
            theyRead = false;
        }
        std::shared_ptr<const SceneDocument> doc;
        try {
            doc = SceneDocument::Parse("doc.json", text);
        } catch (const engine::SceneLoadError& e) {
            // A refusal is right only if the library refused the text as well. There is no tree to
            // compare then, so the loop moves on.
            EXPECT_FALSE(theyRead) << "refused: " << e.what();
            continue;
        }
        // Stops the test here, since after a refusal `expected` holds no parsed tree to compare
        // with.
        ASSERT_TRUE(theyRead) << "read text that is not JSON";
        EXPECT_TRUE(SameTree(doc->Root(), expected, "root"));
    }
}

// The game's own scenes, read both ways, come out the same.
TEST(SceneDocument, TheGamesScenesReadAsAGeneralJsonReaderReadsThem) {
    for (const char* file : {"scenes/MainMenu.json", "scenes/Playground.json", "scenes/build.json"}) {
        SCOPED_TRACE(file);
        // The size given is 64 * 1,048,576 = 67,108,864 bytes, or 64 MiB.
        const engine::FileRead read =
            engine::ReadRegularFile(engine::Resources::Resolve(file), std::size_t{64} << 20, "a scene file");
        // A scene that cannot be read stops the test with the reader's own error, not with a parse
        // error about missing text.
        ASSERT_TRUE(read.Ok()) << read.Error;
        // Both parsers get the same bytes from the one read, so a difference can only come from
        // the parsing.
        const auto doc = SceneDocument::Parse(file, read.Bytes);
        EXPECT_TRUE(SameTree(doc->Root(), nlohmann::json::parse(read.Bytes), "root"));
    }
}

}  // namespace
