/*
 * Checks how XML text is parsed, searched by element name and read back as plain text. Most tests
 * parse a literal document, list the elements of one name, and then read their text or step to a
 * named child. Absence is an ordinary result throughout: a missing child tests as false, an empty
 * element reads as empty text, and a document that fails to parse has an error message and an
 * empty list. Hostile input, such as declared entities and extreme nesting, goes through the same
 * calls.
 */
#include "engine/net/xml_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::XmlDocument;
using engine::XmlElement;

// Returns a marker when no element matches, so a missing element cannot be mistaken for one with
// empty text. The result is a string of its own and outlives the local document.
std::string TextOf(const std::string& document, const std::string& name) {
    const XmlDocument parsed(document);
    EXPECT_TRUE(parsed.Parsed()) << parsed.Error();
    const std::vector<XmlElement> found = parsed.ElementsByName(name);
    return found.empty() ? "(none)" : found.front().Text();
}

TEST(XmlDocument, TextIsEverythingInsideTheElementUntouched) {
    // Tags inside the element vanish but their text stays in order: a, b and c join to "abc", the
    // CDATA section adds "<d>" as literal characters, and " e" follows with its space.
    const struct {
        const char* Document;
        const char* Text;
    } cases[] = {
        {"<r><l>\n  https://example.com/a  \n</l></r>", "\n  https://example.com/a  \n"},
        {"<r><l>   </l></r>", "   "},
        {"<r><l></l></r>", ""},
        {"<r><l/></r>", ""},
        {"<r><l>a<b>b<c>c</c></b><![CDATA[<d>]]> e</l></r>", "abc<d> e"},
        {"<r><l>a&amp;b&#65;&#x42;&lt;</l></r>", "a&bAB<"},
        {"<r><l>a<!-- not text -->b<?pi not text?></l></r>", "ab"},
        {"<r><l>line\r\nend</l></r>", "line\nend"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextOf(c.Document, "l"), c.Text) << c.Document;
}

// Entities that the document declares are left as written: a feed cannot make the reader expand
// text a billion times or read a file.
TEST(XmlDocument, DeclaredEntitiesAreNotExpanded) {
    // Expanded in full, c would be ten times b and b ten times a, so 1000 letters from a few
    // bytes; f would pull in a file.
    const std::string laughs =
        "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY f SYSTEM \"file:///etc/hostname\">]>"
        "<r><l>&c;</l><m>&f;</m></r>";
    EXPECT_EQ(TextOf(laughs, "l"), "&c;");
    EXPECT_EQ(TextOf(laughs, "m"), "&f;");
}

TEST(XmlDocument, ElementsOfANameAtAnyDepthInDocumentOrderWithExactNames) {
    // Three near misses must stay out: a prefixed name, a different case and a longer name. One
    // match lies inside another, and the outer one comes first.
    const XmlDocument document(
        "<feed xmlns:x='urn:x'><ad><n>1</n><ad><n>2</n></ad></ad><x:ad><n>no</n></x:ad><Ad><n>no</n></Ad>"
        "<g><h><ad><n>3</n></ad></h></g><ads><n>no</n></ads></feed>");
    std::vector<std::string> found;
    for (const XmlElement& ad : document.ElementsByName("ad"))
        found.push_back(ad.FirstChild("n").Text());
    EXPECT_EQ(found, (std::vector<std::string>{"1", "2", "3"}));
}

TEST(XmlDocument, FirstChildIsTheFirstDirectChildOfThatName) {
    const XmlDocument document(
        "<r><ad><x><l>deep</l></x><l>first</l><l>second</l></ad><ad><x><l>deep</l></x></ad></r>");
    const std::vector<XmlElement> ads = document.ElementsByName("ad");
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(ads[0].FirstChild("l").Text(), "first");
    // The only l here sits one level down inside x, so a search through all descendants would
    // wrongly find it.
    EXPECT_FALSE(ads[1].FirstChild("l"));
    EXPECT_FALSE(ads[1].FirstChild("L"));
    // A default-constructed element can be queried like an absent one, so calls can be chained
    // without a check between them.
    EXPECT_EQ(XmlElement().Text(), "");
    EXPECT_FALSE(XmlElement().FirstChild("l"));
}

TEST(XmlDocument, TextThatIsNotADocumentSaysWhyAndHasNoElements) {
    // Covers empty and blank input, bare text, mismatched and unclosed tags, and a comment with no
    // root element.
    const char* cases[] = {"", "   \n", "just text", "<r><ad></r>", "<r>", "<!-- only a comment -->"};
    for (const char* text : cases) {
        const XmlDocument document(text);
        EXPECT_FALSE(document.Parsed()) << text;
        EXPECT_NE(document.Error(), "") << text;
        EXPECT_TRUE(document.ElementsByName("ad").empty()) << text;
    }
}

// A hostile depth costs heap, not stack: parsing, listing and reading do not recurse.
TEST(XmlDocument, DeepNestingIsReadWithoutRecursion) {
    // Deep enough that one stack frame per level would be likely to overflow the stack.
    constexpr int kDepth = 200000;
    std::string text;
    for (int i = 0; i < kDepth; ++i)
        text += "<g>";
    text += "<ad><l>deep</l></ad>";
    for (int i = 0; i < kDepth; ++i)
        text += "</g>";
    const XmlDocument document(text);
    ASSERT_TRUE(document.Parsed()) << document.Error();
    const std::vector<XmlElement> ads = document.ElementsByName("ad");
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0].FirstChild("l").Text(), "deep");
    // In document order the first g is the outermost, so its text has to be gathered through every
    // level.
    EXPECT_EQ(document.ElementsByName("g").front().Text(), "deep");
}

}  // namespace
