#include "engine/ui/glyph_sheet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/font_atlas.h"

namespace {

using engine::GlyphSheet;

std::string InterfaceFont() {
    std::ifstream in(engine::FontAtlas::DefaultFile(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const GlyphSheet& Sheet() {
    static const GlyphSheet sheet(InterfaceFont(), engine::FontAtlas::BakedPixels);
    return sheet;
}

unsigned char Texel(const GlyphSheet& sheet, int x, int y, int channel) {
    return sheet.Texels()[(static_cast<size_t>(y) * GlyphSheet::Width + static_cast<size_t>(x)) * 2 +
                          static_cast<size_t>(channel)];
}

// A glyph's outline must fit its margin: what spilled past its cell would show as a sliver of
// a neighbour's outline at the edge of another glyph's quad.
TEST(GlyphSheet, NothingLiesOutsideTheCells) {
    const GlyphSheet& sheet = Sheet();
    std::vector<bool> inCell(static_cast<size_t>(GlyphSheet::Width) * GlyphSheet::Height, false);
    for (int c = GlyphSheet::First; c < GlyphSheet::First + GlyphSheet::Count; ++c) {
        const GlyphSheet::Cell& cell = sheet.CellOf(static_cast<char>(c));
        ASSERT_LE(cell.X + cell.W, GlyphSheet::Width);
        ASSERT_LE(cell.Y + cell.H, GlyphSheet::Height);
        for (int y = cell.Y; y < cell.Y + cell.H; ++y)
            for (int x = cell.X; x < cell.X + cell.W; ++x) {
                ASSERT_FALSE(inCell[static_cast<size_t>(y) * GlyphSheet::Width + static_cast<size_t>(x)])
                    << "cells overlap at '" << static_cast<char>(c) << "'";
                inCell[static_cast<size_t>(y) * GlyphSheet::Width + static_cast<size_t>(x)] = true;
            }
        // The cell's own border stays clear, so filtering at the quad's edge reads nothing.
        for (int x = cell.X; x < cell.X + cell.W; ++x)
            for (int channel : {0, 1}) {
                EXPECT_EQ(Texel(sheet, x, cell.Y, channel), 0) << static_cast<char>(c);
                EXPECT_EQ(Texel(sheet, x, cell.Y + cell.H - 1, channel), 0) << static_cast<char>(c);
            }
    }
    for (int y = 0; y < GlyphSheet::Height; ++y)
        for (int x = 0; x < GlyphSheet::Width; ++x)
            if (!inCell[static_cast<size_t>(y) * GlyphSheet::Width + static_cast<size_t>(x)]) {
                ASSERT_TRUE(Texel(sheet, x, y, 0) == 0 && Texel(sheet, x, y, 1) == 0) << x << "," << y;
            }
}

// The outline rings the ink: beside a stroke there is outline and no ink, and under the ink's
// solid middle the outline is there too, dark beneath the glyph.
TEST(GlyphSheet, OutlineRingsTheInk) {
    const GlyphSheet& sheet = Sheet();
    const GlyphSheet::Cell& l = sheet.CellOf('l');  // one upright stroke
    const int row = l.Y + l.H / 2;
    int first = -1, last = -1;
    for (int x = l.X; x < l.X + l.W; ++x)
        if (Texel(sheet, x, row, 0) > 128) {
            if (first < 0) first = x;
            last = x;
        }
    ASSERT_GE(first, 0) << "no ink across the middle of 'l'";
    for (int x : {first - 2, last + 2}) {
        EXPECT_EQ(Texel(sheet, x, row, 0), 0);
        EXPECT_GT(Texel(sheet, x, row, 1), 100);
    }
    EXPECT_GT(Texel(sheet, (first + last) / 2, row, 1), 100);
    EXPECT_GT(sheet.CellOf('l').Advance, 0);
    EXPECT_EQ(sheet.CellOf(' ').W, 2 * GlyphSheet::Margin);
}

TEST(GlyphSheet, RefusesWhatIsNotAFont) {
    for (const std::string& bytes : {std::string(), std::string("not a font"), std::string(4096, 'x')})
        EXPECT_THROW(GlyphSheet(bytes, 48), std::runtime_error) << bytes.size() << " bytes";
}

}  // namespace
