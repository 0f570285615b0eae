#include "engine/ui/glyph_sheet.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstddef>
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
#include "engine/ui/font_face.h"
#include "engine/ui/font_locator.h"
#include "tests/case_names.h"

namespace {

using engine::FontFace;
using engine::FontLocator;
using engine::GlyphSheet;

std::filesystem::path InterfaceFontFile() {
    for (const std::filesystem::path& file : FontLocator::Candidates())
        if (std::filesystem::exists(file)) return file;
    return FontLocator::SystemFile();
}

std::string InterfaceFont() {
    std::ifstream in(InterfaceFontFile(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const FontFace& Face() {
    static const FontFace face(InterfaceFont());
    return face;
}

std::uint32_t GlyphOf(const FontFace& face, std::string_view character) {
    std::vector<FontFace::Glyph> glyphs;
    face.Shape(character, glyphs);
    return glyphs.empty() ? 0 : glyphs.front().Index;
}

// The sheet's pages as the atlas's textures hold them: cleared, then each drawn cell put in its place.
class Pages {
public:
    explicit Pages(GlyphSheet& sheet) : sheet_(sheet) {}

    unsigned char Texel(int page, int x, int y, int channel) {
        for (const GlyphSheet::Drawn& d : sheet_.TakeDrawn()) {
            EXPECT_EQ(d.Texels.size(), static_cast<size_t>(d.Where.W) * static_cast<size_t>(d.Where.H) * 2)
                << "a cell's texels are not its size";
            if (pages_.size() <= static_cast<size_t>(d.Where.Page))
                pages_.resize(
                    static_cast<size_t>(d.Where.Page) + 1,
                    std::vector<unsigned char>(std::size_t{GlyphSheet::Width} * GlyphSheet::Height * 2));
            for (int row = 0; row < d.Where.H; ++row)
                std::copy_n(
                    d.Texels.begin() + static_cast<std::ptrdiff_t>(row) * d.Where.W * 2, d.Where.W * 2,
                    pages_[static_cast<size_t>(d.Where.Page)].begin() +
                        (static_cast<std::ptrdiff_t>(d.Where.Y + row) * GlyphSheet::Width + d.Where.X) * 2);
        }
        return pages_.at(static_cast<size_t>(
            page))[(static_cast<size_t>(y) * GlyphSheet::Width + static_cast<size_t>(x)) * 2 +
                   static_cast<size_t>(channel)];
    }

private:
    GlyphSheet& sheet_;
    std::vector<std::vector<unsigned char>> pages_;
};

// The interface's letters, Latin and Cyrillic, with their accents.
const std::vector<std::string> kCharacters = [] {
    std::vector<std::string> characters;
    for (char c = 32; c < 127; ++c)
        characters.emplace_back(1, c);
    for (const char* c : {"ä", "ö", "ü", "ß", "é", "è", "ç", "ñ", "ã", "õ", "ğ",
                          "ş", "ı", "İ", "Ж", "Щ", "ы", "Ё", "й", "ю", "€", "…"})
        characters.emplace_back(c);
    return characters;
}();

// A glyph's outline must fit its margin: what spilled past its cell would show as a sliver of a
// neighbour's outline at the edge of another glyph's quad. Drawn at sizes small and large, so that
// the cells run onto a second page.
TEST(GlyphSheet, NothingLiesOutsideTheCellsOnAnyPage) {
    GlyphSheet sheet(Face());
    Pages pages(sheet);
    std::vector<GlyphSheet::Cell> cells;
    for (int size = 12; size <= 200 && sheet.Pages() < 2; size += 8)
        for (const std::string& c : kCharacters)
            cells.push_back(sheet.Get(GlyphOf(Face(), c), size));
    ASSERT_EQ(sheet.Pages(), 2) << "the glyphs never filled a page";
    std::vector<std::vector<bool>> inCell(
        2, std::vector<bool>(std::size_t{GlyphSheet::Width} * GlyphSheet::Height));
    for (const GlyphSheet::Cell& cell : cells) {
        ASSERT_LE(cell.X + cell.W, GlyphSheet::Width);
        ASSERT_LE(cell.Y + cell.H, GlyphSheet::Height);
        auto& taken = inCell[static_cast<size_t>(cell.Page)];
        for (int y = cell.Y; y < cell.Y + cell.H; ++y)
            for (int x = cell.X; x < cell.X + cell.W; ++x) {
                ASSERT_FALSE(taken[static_cast<size_t>(y) * GlyphSheet::Width + static_cast<size_t>(x)])
                    << "cells overlap at " << x << "," << y << " of page " << cell.Page;
                taken[static_cast<size_t>(y) * GlyphSheet::Width + static_cast<size_t>(x)] = true;
            }
        // The cell's own border stays clear, so filtering at the quad's edge reads nothing.
        for (int x = cell.X; x < cell.X + cell.W; ++x)
            for (int channel : {0, 1}) {
                EXPECT_EQ(pages.Texel(cell.Page, x, cell.Y, channel), 0);
                EXPECT_EQ(pages.Texel(cell.Page, x, cell.Y + cell.H - 1, channel), 0);
            }
    }
    for (int page = 0; page < 2; ++page)
        for (int y = 0; y < GlyphSheet::Height; ++y)
            for (int x = 0; x < GlyphSheet::Width; ++x)
                if (!inCell[static_cast<size_t>(page)]
                           [static_cast<size_t>(y) * GlyphSheet::Width + static_cast<size_t>(x)]) {
                    ASSERT_TRUE(pages.Texel(page, x, y, 0) == 0 && pages.Texel(page, x, y, 1) == 0)
                        << x << "," << y << " of page " << page;
                }
}

// The outline rings the ink: beside a stroke there is outline and no ink, and under the ink's solid
// middle the outline is there too, dark beneath the glyph. At each size the glyph is drawn for.
TEST(GlyphSheet, OutlineRingsTheInkAtEverySize) {
    GlyphSheet sheet(Face());
    Pages pages(sheet);
    for (int size : {24, 48, 96}) {
        const GlyphSheet::Cell l = sheet.Get(GlyphOf(Face(), "l"), size);  // one upright stroke
        const int row = l.Y + l.H / 2;
        int first = -1, last = -1;
        for (int x = l.X; x < l.X + l.W; ++x)
            if (pages.Texel(l.Page, x, row, 0) > 128) {
                if (first < 0) first = x;
                last = x;
            }
        ASSERT_GE(first, 0) << "no ink across the middle of 'l' at " << size;
        // The first texel clear of ink on either side is dark with the outline.
        int left = first, right = last;
        while (left > l.X && pages.Texel(l.Page, left, row, 0) > 0)
            --left;
        while (right < l.X + l.W - 1 && pages.Texel(l.Page, right, row, 0) > 0)
            ++right;
        for (int x : {left, right}) {
            EXPECT_EQ(pages.Texel(l.Page, x, row, 0), 0) << size;
            EXPECT_GT(pages.Texel(l.Page, x, row, 1), 60) << size;
        }
        EXPECT_GT(pages.Texel(l.Page, (first + last) / 2, row, 1), 100) << size;
        // Drawn at its size: an 'l' rises about two thirds of it.
        EXPECT_NEAR(static_cast<float>(l.H - 2 * GlyphSheet::Margin(size)), 0.65f * static_cast<float>(size),
                    2);
        EXPECT_EQ(sheet.Get(GlyphOf(Face(), " "), size).W, 2 * GlyphSheet::Margin(size));
    }
}

// A glyph asked for again is the cell drawn before, with nothing written anew.
TEST(GlyphSheet, AGlyphIsDrawnOncePerSize) {
    GlyphSheet sheet(Face());
    const GlyphSheet::Cell first = sheet.Get(GlyphOf(Face(), "Ж"), 40);
    EXPECT_EQ(sheet.TakeDrawn().size(), 1U);
    const GlyphSheet::Cell again = sheet.Get(GlyphOf(Face(), "Ж"), 40);
    EXPECT_EQ(again.X, first.X);
    EXPECT_EQ(again.Y, first.Y);
    EXPECT_TRUE(sheet.TakeDrawn().empty()) << "a glyph already drawn was drawn again";
    EXPECT_NE(sheet.Get(GlyphOf(Face(), "Ж"), 41).X, first.X);
}

TEST(FontFace, RefusesWhatIsNotAFont) {
    for (const std::string& bytes : {std::string(), std::string("not a font"), std::string(4096, 'x')})
        EXPECT_THROW(FontFace{bytes}, std::runtime_error) << bytes.size() << " bytes";
}

float Advance(const FontFace& face, std::string_view text) {
    std::vector<FontFace::Glyph> glyphs;
    face.Shape(text, glyphs);
    float width = 0;
    for (const FontFace::Glyph& g : glyphs)
        width += g.Advance;
    return width;
}

// The shaper's kerning pulls a pair like "AV" closer than its letters set apart; Latin with its
// accents and Cyrillic come out as the font's own glyphs, not as its empty box; bytes that are not
// UTF-8 are shaped as the replacement character, not read past.
TEST(FontFace, ShapesWithKerningAndCoversLatinAndCyrillic) {
    EXPECT_LT(Advance(Face(), "AV"), Advance(Face(), "A") + Advance(Face(), "V") - 0.01f);
    EXPECT_LT(Advance(Face(), "To"), Advance(Face(), "T") + Advance(Face(), "o") - 0.01f);
    for (const std::string& c : kCharacters)
        EXPECT_NE(GlyphOf(Face(), c), 0U) << c;
    std::vector<FontFace::Glyph> glyphs;
    Face().Shape("Груз\xff\xfe", glyphs);
    ASSERT_EQ(glyphs.size(), 6U);
    EXPECT_EQ(glyphs[3].Cluster, 6U);  // a byte offset: two bytes a Cyrillic letter
    EXPECT_GT(Face().Ascent(), 0);
    EXPECT_LT(Face().Descent(), 0);
    EXPECT_NEAR(Face().Ascent() - Face().Descent(), 1, 1e-6);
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

// The interface's texts shaped and drawn with a face, as the painter would: what a damaged font
// must survive without reading past its bytes (the sanitizer build runs this under AddressSanitizer).
void ShapeAndDraw(const FontFace& face) {
    GlyphSheet sheet(face);
    std::vector<FontFace::Glyph> glyphs;
    face.Shape("Haulage Garage: Выберите грузовик, Anhänger wählen", glyphs);
    for (const FontFace::Glyph& g : glyphs) {
        try {
            (void)sheet.Get(g.Index, 40);
        } catch (const std::runtime_error&) {
            // a glyph FreeType refuses is drawn as nothing
        }
    }
}

// Copies of the interface font cut or damaged: each is refused with what FreeType found wrong, or
// taken and then shaped and drawn without a read past its end.
struct DamagedFont {
    std::string Name;
    std::function<void(std::string&)> Damage;
    bool Refused;
};

class DamagedFontTest : public ::testing::TestWithParam<DamagedFont> {};

TEST_P(DamagedFontTest, IsRefusedOrDrawnSafely) {
    std::string font = InterfaceFont();
    GetParam().Damage(font);
    try {
        const FontFace face(font);
        EXPECT_FALSE(GetParam().Refused) << "a font damaged past use was taken";
        ShapeAndDraw(face);
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(GetParam().Refused) << e.what();
        EXPECT_FALSE(std::string(e.what()).empty());
    }
}

const std::vector<DamagedFont> kDamagedFonts = {
    {"cut to 1000 bytes", [](std::string& f) { f.resize(1000); }, true},
    {"cut to half", [](std::string& f) { f.resize(f.size() / 2); }, true},
    {"cut inside its table directory", [](std::string& f) { f.resize(40); }, true},
    {"a collection header", [](std::string& f) { f.replace(0, 4, "ttcf"); }, true},
    {"no horizontal metrics", [](std::string& f) { PutU16(f, TableAt(f, "hhea") + 34, 0); }, false},
    {"more glyphs than locations", [](std::string& f) { PutU16(f, TableAt(f, "maxp") + 4, 0xffff); }, false},
    {"an unknown location format", [](std::string& f) { PutU16(f, TableAt(f, "head") + 50, 7); }, false},
    // FreeType makes a Unicode map of the glyphs' names.
    {"no cmap", [](std::string& f) { f.replace(RecordOf(f, "cmap"), 4, "xxxx"); }, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFontTest, ::testing::ValuesIn(kDamagedFonts),
                         [](const auto& info) { return testing_support::CaseName(info.param.Name); });

// Bytes changed at random where the shaper and FreeType read: the directory, the character map, the
// header and metric tables, the first glyphs' locations and outlines. Each copy is taken or
// refused, never read past its end (which the sanitizer build would catch).
TEST(FontFace, RandomlyDamagedCopiesAreDrawnOrRefused) {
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
    for (int copy = 0; copy < 200; ++copy) {
        std::string font = original;
        for (int change = 0; change < 3; ++change) {
            const Zone& zone = zones[pick(random)];
            font[zone.At + std::uniform_int_distribution<std::size_t>(0, zone.Size - 1)(random)] =
                static_cast<char>(byte(random));
        }
        try {
            const FontFace face(font);
            ShapeAndDraw(face);
        } catch (const std::runtime_error&) {
            ++refused;
        }
    }
    EXPECT_GT(refused, 0) << "no damage was noticed";
}

class FontFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        {
            std::ofstream out(cut, std::ios::binary);
            out << InterfaceFont().substr(0, 1000);
        }
        std::filesystem::create_directory(folder);
    }
    void TearDown() override {
        engine::Log::Clear();
        engine::Log::SetEcho(true);
        std::filesystem::remove(cut);
        std::filesystem::remove(folder);
    }

    const std::filesystem::path cut =
        std::filesystem::temp_directory_path() / ("haulage-cut-font-" + std::to_string(::getpid()) + ".ttf");
    const std::filesystem::path folder = cut.string() + ".d";
    const std::filesystem::path missing = cut.string() + ".missing";
};

// A font that cannot be used (cut, or a folder in its place) gives way to the next place with a
// log line naming it and why; a place with nothing there is passed over without a word.
TEST_F(FontFileTest, AnUnusableFontGivesWayToTheNextWithALogLine) {
    for (const std::filesystem::path& bad : {cut, folder}) {
        engine::Log::Clear();
        EXPECT_NE(FontLocator::Load({missing, bad, InterfaceFontFile()}), nullptr);
        ASSERT_EQ(engine::Log::Lines().size(), 1U) << bad;
        EXPECT_NE(engine::Log::Lines().front().find("the interface font " + bad.string() + " cannot be used"),
                  std::string::npos)
            << engine::Log::Lines().front();
    }
}

// With no usable font anywhere the error says so and names every place looked in.
TEST_F(FontFileTest, NoFontAnywhereSaysNotFoundAndWhereItLooked) {
    try {
        (void)FontLocator::Load({missing, cut, folder});
        ADD_FAILURE() << "a font was made of nothing";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("not found"), std::string::npos) << what;
        for (const std::filesystem::path& place : {missing, cut, folder})
            EXPECT_NE(what.find(place.string()), std::string::npos) << what;
    }
}

}  // namespace
