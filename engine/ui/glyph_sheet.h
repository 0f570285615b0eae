#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/ui/font_face.h"

namespace engine {

// A face's glyphs drawn as they are first asked for, each at the pixel size it shows at, into pages
// of two channels per texel: the glyph's coverage, and the opacity of the dark outline drawn beneath
// it (already composed from its offset copies), so that a glyph with its outline is one textured
// quad. Each glyph has a cell of its own, its ink with a margin round it wide enough for the outline,
// and cells never touch, so that filtering at a cell's edge reads nothing of a neighbour. A full page
// is followed by a new one. No GL here, and no copy of the pages: the atlas uploads each new cell's
// texels into its page's texture and the sheet lets them go, as the texture holds them already.
class GlyphSheet {
public:
    static constexpr int Width = 1024;
    static constexpr int Height = 1024;
    // The outline's opacity where one copy covers fully; copies overlapping darken further.
    static constexpr float OutlineOpacity = 0.6f;
    // The smallest and largest pixel size drawn: smaller texts are drawn at the smallest size,
    // larger ones at the largest (a cell must fit a page).
    static constexpr int SmallestSize = 6;
    static constexpr int LargestSize = 256;

    struct Cell {
        int Page = 0;
        int X = 0, Y = 0, W = 0, H = 0;  // texels on the page, the margin included
        float OffsetX = 0, OffsetY = 0;  // the cell's top left from the pen on the baseline, in pixels
    };

    explicit GlyphSheet(const FontFace& face) : face_(face) {}

    // The cell of a glyph at a pixel size (clamped to the sizes drawn), drawn now if it is new.
    // Throws std::runtime_error the first time FreeType cannot draw it; an empty cell after that.
    const Cell& Get(std::uint32_t glyph, int pixelSize);

    // Texels between a glyph's ink and the edge of its cell, at a pixel size.
    [[nodiscard]] static int Margin(int pixelSize);

    // Pages of Width x Height texels, two bytes each (coverage, then outline), zero outside the cells.
    [[nodiscard]] int Pages() const noexcept { return static_cast<int>(pages_.size()); }

    // A glyph drawn since the last TakeDrawn, for the upload: its cell's W x H texels, row by row.
    struct Drawn {
        Cell Where;
        std::vector<unsigned char> Texels;
    };
    [[nodiscard]] std::vector<Drawn> TakeDrawn() { return std::exchange(drawn_, {}); }

private:
    struct Page {
        int PenX = 1, PenY = 1, RowHeight = 0;
    };

    Cell Place(int w, int h);
    void Draw(const Cell& cell, const FontFace::Bitmap& ink, int pixelSize);

    const FontFace& face_;
    std::vector<Page> pages_;
    std::unordered_map<std::uint64_t, Cell> cells_;
    std::vector<Drawn> drawn_;
    std::vector<unsigned char> ink_;
};

}  // namespace engine
