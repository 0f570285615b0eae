/*
 * Lays text out in rects sized from the loaded font's own measurements, then checks the line
 * breaks, the final size and whether the text fits. Measure and LineHeight turn each case's shares
 * into pixels, so the cases name no font's widths. Lay must run before Lines, Size or Fits is
 * read, and LinesOf turns its glyph ranges back into words to compare.
 */
#include "engine/ui/text_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/font_locator.h"
#include "tests/case_names.h"

namespace {

using engine::FontFace;
using engine::TextLayout;

// Loaded on the first call and then shared, so Measure and Lay work from the same glyph advances.
const FontFace& Face() {
    static const std::unique_ptr<FontFace> face = engine::FontLocator::Load();
    return *face;
}

// A line's width at a size, as the shaper gives it.
float Measure(const std::string& line, float size) {
    std::vector<FontFace::Glyph> glyphs;
    Face().Shape(line, glyphs);
    float width = 0;
    for (const FontFace::Glyph& g : glyphs)
        width += g.Advance;
    // Advances are summed per unit of font size, so one multiplication gives the width at the size
    // asked for.
    return width * size;
}

std::vector<std::string> LinesOf(const TextLayout& layout, const std::string& text) {
    // A glyph's cluster counts from its own line's start: rebuild the lines from the words instead.
    std::vector<std::string> lines;
    // Runs on through the whole text: each line picks up where the last one stopped.
    std::size_t byte = 0;
    for (const TextLayout::Line& line : layout.Lines()) {
        const std::size_t count = line.End - line.First;
        // The space or newline at a break belongs to neither line. For "Crates\n\nReward" both
        // newlines are skipped at the empty line, whose count of 0 still yields "".
        while (byte < text.size() && (text[byte] == ' ' || text[byte] == '\n'))
            ++byte;
        std::string words;
        std::size_t taken = 0;
        while (byte < text.size() && taken < count && text[byte] != '\n') {
            words += text[byte];
            // Counts characters, not bytes, by passing over UTF-8 continuation bytes; this matches
            // the glyph count only while each character shapes to one glyph.
            if ((static_cast<unsigned char>(text[byte]) & 0xc0) != 0x80) ++taken;
            ++byte;
        }
        // The loop above stops at the last character's lead byte, so its remaining bytes are added
        // here; otherwise "свой" would end in half a letter.
        while (byte < text.size() && (static_cast<unsigned char>(text[byte]) & 0xc0) == 0x80)
            words += text[byte++];
        lines.push_back(words);
    }
    return lines;
}

struct LayoutCase {
    std::string Name;
    std::string Text;
    float Size, MinSize;
    // The rect's width as a share of the text's first line's at the text's size, and its height in lines.
    float WidthShare, HeightLines;
    std::vector<std::string> Lines;
    bool Fits;
    bool Shrunk;
};

class TextLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TextLayoutTest, BreaksAndShrinksAsTheRectAllows) {
    const LayoutCase& c = GetParam();
    // Without a newline, find gives npos and substr takes the whole text.
    const std::string first = c.Text.substr(0, c.Text.find('\n'));
    const float width = Measure(first, c.Size) * c.WidthShare;
    // Height is counted in lines at the starting size, so a shrunk text has room to spare.
    const float height = Face().LineHeight() * c.Size * c.HeightLines;
    TextLayout layout;
    layout.Lay(Face(), c.Text, c.Size, c.MinSize, width, height);
    EXPECT_EQ(LinesOf(layout, c.Text), c.Lines);
    EXPECT_EQ(layout.Fits(), c.Fits);
    if (c.Shrunk) {
        EXPECT_LT(layout.Size(), c.Size);
        EXPECT_GE(layout.Size(), c.MinSize);
    } else {
        EXPECT_EQ(layout.Size(), c.Size);
    }
    for (const TextLayout::Line& line : layout.Lines())
        if (layout.Fits()) {
            EXPECT_LE(line.Width, width + 0.5f);
        }
}

// A least size of 0 goes with no shrinking. At a share of 0.8 a text of size 40 needs about 32 for
// one line, above the least size of 20; at 0.5 it needs about 20, so it stops at 38 and still
// wraps.
const std::vector<LayoutCase> kCases = {
    {"fits on one line", "Park the truck", 40, 0, 1.01f, 1, {"Park the truck"}, true, false},
    {"wraps at the last space that fits",
     "Park the truck",
     40,
     0,
     0.8f,
     2,
     {"Park the", "truck"},
     true,
     false},
    {"a word wider than the rect stands alone", "Transformer", 40, 0, 0.5f, 1, {"Transformer"}, false, false},
    {"keeps its own line breaks", "Crates\nReward 400", 40, 0, 2, 2, {"Crates", "Reward 400"}, true, false},
    {"an empty line is a line", "Crates\n\nReward", 40, 0, 2, 3, {"Crates", "", "Reward"}, true, false},
    {"too many lines for the rect", "Park the truck", 40, 0, 0.8f, 1, {"Park the", "truck"}, false, false},
    {"shrinks to one line", "Park the truck", 40, 20, 0.8f, 1, {"Park the truck"}, true, true},
    {"shrinks no further than its least size",
     "Park the truck",
     40,
     38,
     0.5f,
     1,
     {"Park", "the", "truck"},
     false,
     true},
    {"Cyrillic wraps at its spaces",
     "Выберите свой грузовик",
     40,
     0,
     0.7f,
     2,
     {"Выберите свой", "грузовик"},
     true,
     false},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextLayoutTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return testing_support::CaseName(info.param.Name); });

// Laid out in reference pixels, a text breaks the same way at any size: twice the size in twice the
// width gives the same lines, each twice as wide.
TEST(TextLayout, ScalesWithItsSize) {
    TextLayout small, large;
    const std::string text = "Back up under the trailer to hitch it";
    small.Lay(Face(), text, 30, 0, 400, 1000);
    large.Lay(Face(), text, 60, 0, 800, 2000);
    // Stops the test on a mismatch, as the loop indexes both layouts by the same i.
    ASSERT_EQ(small.Lines().size(), large.Lines().size());
    for (std::size_t i = 0; i < small.Lines().size(); ++i) {
        EXPECT_EQ(small.Lines()[i].End, large.Lines()[i].End);
        EXPECT_NEAR(large.Lines()[i].Width, 2 * small.Lines()[i].Width, 0.01f);
    }
}

}  // namespace
