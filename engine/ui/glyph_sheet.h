#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace engine {

// A TrueType face's printable ASCII baked at one pixel height into a sheet of two channels per
// texel: the glyph's coverage, and the opacity of the dark outline drawn beneath it (already
// composed from its offset copies), so that a glyph with its outline is one textured quad. Each
// glyph has a cell of its own, its ink with a margin round it wide enough for the outline, and cells
// never touch, so that filtering at a cell's edge reads nothing of a neighbour. No GL here: the
// atlas uploads the sheet.
class GlyphSheet {
public:
    static constexpr int Width = 1024;
    static constexpr int Height = 512;
    static constexpr int First = 32;
    static constexpr int Count = 95;
    // Texels between a glyph's ink and the edge of its cell.
    static constexpr int Margin = 4;
    // The outline's opacity where one copy covers fully; copies overlapping darken further.
    static constexpr float OutlineOpacity = 0.6f;

    struct Cell {
        int X = 0, Y = 0, W = 0, H = 0;  // texels on the sheet, the margin included
        float OffsetX = 0, OffsetY = 0;  // the cell's top left from the pen on the baseline, in pixels
        float Advance = 0;
    };

    // Throws std::runtime_error when `font` is not a TrueType font, is cut or damaged (see
    // CheckTrueType), or its glyphs do not fit.
    GlyphSheet(std::string_view font, float pixelHeight);

    // Width x Height texels, two bytes each: coverage, then outline.
    [[nodiscard]] const std::vector<unsigned char>& Texels() const noexcept { return texels_; }
    // The cell of a character in the baked range.
    [[nodiscard]] const Cell& CellOf(char c) const { return cells_[static_cast<unsigned char>(c) - First]; }
    [[nodiscard]] float Ascent() const noexcept { return ascent_; }
    [[nodiscard]] float Descent() const noexcept { return descent_; }
    [[nodiscard]] float LineGap() const noexcept { return lineGap_; }

private:
    void Outline(const Cell& cell, const std::vector<unsigned char>& ink);

    std::vector<unsigned char> texels_;
    std::array<Cell, Count> cells_{};
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace engine
