#include "engine/ui/glyph_sheet.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.h"
#include "engine/ui/font_atlas.h"
#include "tests/case_names.h"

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

std::uint32_t Read(const std::string& font, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | static_cast<unsigned char>(font[at + static_cast<std::size_t>(i)]);
    return value;
}

void PutU16(std::string& font, std::size_t at, std::uint32_t value) {
    font[at] = static_cast<char>(value >> 8);
    font[at + 1] = static_cast<char>(value & 0xff);
}

// A table's record in the font's directory.
std::size_t RecordOf(const std::string& font, std::string_view tag) {
    for (std::uint32_t i = 0; i < Read(font, 4, 2); ++i)
        if (font.compare(12 + 16 * i, 4, tag) == 0) return 12 + 16 * i;
    ADD_FAILURE() << "the interface font has no " << tag;
    return 0;
}

std::size_t TableAt(const std::string& font, std::string_view tag) {
    return Read(font, RecordOf(font, tag) + 8, 4);
}

std::size_t TableSize(const std::string& font, std::string_view tag) {
    return Read(font, RecordOf(font, tag) + 12, 4);
}

// Copies of the interface font cut or damaged where stb_truetype would read past the buffer or
// loop: each is refused with the structure that does not fit, before stb_truetype reads it (the
// sanitizer build runs these under AddressSanitizer).
struct DamagedFont {
    std::string Name;
    std::function<void(std::string&)> Damage;
    std::string Reason;
};

class DamagedFontTest : public ::testing::TestWithParam<DamagedFont> {};

TEST_P(DamagedFontTest, IsRefusedSayingWhatDoesNotFit) {
    std::string font = InterfaceFont();
    GetParam().Damage(font);
    try {
        const GlyphSheet sheet(font, engine::FontAtlas::BakedPixels);
        FAIL() << "a damaged font was baked";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().Reason), std::string::npos) << e.what();
    }
}

const std::vector<DamagedFont> kDamagedFonts = {
    {"cut to 1000 bytes", [](std::string& f) { f.resize(1000); }, "lies past the file's end"},
    {"cut to half", [](std::string& f) { f.resize(f.size() / 2); }, "lies past the file's end"},
    {"cut inside its table directory", [](std::string& f) { f.resize(40); }, "the table directory of"},
    {"a collection", [](std::string& f) { f.replace(0, 4, "ttcf"); }, "not a TrueType font"},
    {"no horizontal metrics", [](std::string& f) { PutU16(f, TableAt(f, "hhea") + 34, 0); },
     "hhea holds no horizontal metrics"},
    {"more glyphs than locations", [](std::string& f) { PutU16(f, TableAt(f, "maxp") + 4, 0xffff); },
     "is too short for its 65535 glyphs"},
    {"an unknown location format", [](std::string& f) { PutU16(f, TableAt(f, "head") + 50, 7); },
     "location format 7 is unknown"},
    {"no cmap", [](std::string& f) { f.replace(RecordOf(f, "cmap"), 4, "xxxx"); }, "has no 'cmap' table"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFontTest, ::testing::ValuesIn(kDamagedFonts),
                         [](const auto& info) { return testing_support::CaseName(info.param.Name); });

// Bytes changed at random where the baking reads: the directory, the character map, the header
// and metric tables, the first glyphs' locations and outlines. Each copy is baked or refused,
// never read past its end (which the sanitizer build would catch).
TEST(GlyphSheet, RandomlyDamagedCopiesAreBakedOrRefused) {
    const std::string original = InterfaceFont();
    struct Zone {
        std::size_t At, Size;
    };
    const std::size_t glyf = TableAt(original, "glyf");
    const std::vector<Zone> zones = {
        {0, 12 + 16 * Read(original, 4, 2)},
        {TableAt(original, "cmap"), TableSize(original, "cmap")},
        {TableAt(original, "head"), TableSize(original, "head")},
        {TableAt(original, "hhea"), TableSize(original, "hhea")},
        {TableAt(original, "maxp"), TableSize(original, "maxp")},
        {TableAt(original, "loca"), 512},
        {glyf, Read(original, TableAt(original, "loca") + 4 * 128, 4)},
    };
    std::mt19937 random(20270102);
    std::uniform_int_distribution<std::size_t> pick(0, zones.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    int refused = 0;
    for (int copy = 0; copy < 300; ++copy) {
        std::string font = original;
        for (int change = 0; change < 3; ++change) {
            const Zone& zone = zones[pick(random)];
            font[zone.At + std::uniform_int_distribution<std::size_t>(0, zone.Size - 1)(random)] =
                static_cast<char>(byte(random));
        }
        try {
            const GlyphSheet sheet(font, engine::FontAtlas::BakedPixels);
        } catch (const std::runtime_error&) {
            ++refused;
        }
    }
    EXPECT_GT(refused, 0) << "no damage was noticed";
}

// A font that cannot be used gives way to the fallback with a log line naming it and why.
TEST(GlyphSheet, DamagedFontFileFallsBackWithALogLine) {
    const std::filesystem::path cut =
        std::filesystem::temp_directory_path() / ("haulage-cut-font-" + std::to_string(::getpid()) + ".ttf");
    {
        std::ofstream out(cut, std::ios::binary);
        out << InterfaceFont().substr(0, 1000);
    }
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    EXPECT_NE(engine::FontAtlas::BakeSheet(cut, engine::FontAtlas::DefaultFile()), nullptr);
    ASSERT_EQ(engine::Log::Lines().size(), 1U);
    EXPECT_NE(engine::Log::Lines().front().find("the interface font " + cut.string() + " cannot be used"),
              std::string::npos)
        << engine::Log::Lines().front();
    try {
        (void)engine::FontAtlas::BakeSheet(cut, cut);
        ADD_FAILURE() << "a cut font was baked";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(cut.string()), std::string::npos) << e.what();
    }
    // A folder in the font's place is named too, not only the reader's complaint.
    const std::filesystem::path folder = cut.string() + ".d";
    std::filesystem::create_directory(folder);
    engine::Log::Clear();
    EXPECT_NE(engine::FontAtlas::BakeSheet(folder, engine::FontAtlas::DefaultFile()), nullptr);
    ASSERT_EQ(engine::Log::Lines().size(), 1U);
    EXPECT_NE(engine::Log::Lines().front().find("the interface font " + folder.string() + " cannot be used"),
              std::string::npos)
        << engine::Log::Lines().front();
    engine::Log::Clear();
    engine::Log::SetEcho(true);
    std::filesystem::remove(cut);
    std::filesystem::remove(folder);
}

}  // namespace
