#define STB_TRUETYPE_IMPLEMENTATION
#include "engine/ui/glyph_sheet.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/ui/true_type_check.h"

namespace engine {
namespace {

// The outline's copies of the glyph, in texels: up and down both ways, a little further to the
// bottom right, as a light shadow falls.
constexpr float kOutline[][2] = {{-1.8f, -1.8f}, {1.8f, -1.8f}, {-1.8f, 1.8f}, {2.4f, 2.4f}};

// The ink's coverage at a point between texels, zero outside the glyph's box.
float Coverage(const std::vector<unsigned char>& ink, int w, int h, float x, float y) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const float tx = x - fx, ty = y - fy;
    auto at = [&](int px, int py) {
        if (px < 0 || py < 0 || px >= w || py >= h) return 0.0f;
        return static_cast<float>(
                   ink[static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)]) /
               255.0f;
    };
    return (at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx) * (1 - ty) +
           (at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx) * ty;
}

unsigned char Byte(float v) {
    return static_cast<unsigned char>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
}

}  // namespace

GlyphSheet::GlyphSheet(std::string_view font, float pixelHeight)
    : texels_(static_cast<size_t>(Width) * Height * 2, 0) {
    CheckTrueType(font, First, Count);
    const auto* data = reinterpret_cast<const unsigned char*>(font.data());
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, data, 0)) throw std::runtime_error("not a TrueType font");
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    ascent_ = static_cast<float>(ascent) * scale;
    descent_ = static_cast<float>(descent) * scale;
    lineGap_ = static_cast<float>(lineGap) * scale;

    // Row by row, a texel's gap between cells.
    int penX = 1, penY = 1, rowHeight = 0;
    std::vector<unsigned char> ink;
    for (int i = 0; i < Count; ++i) {
        const int codepoint = First + i;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0, advance = 0, bearing = 0;
        stbtt_GetCodepointBitmapBox(&info, codepoint, scale, scale, &x0, &y0, &x1, &y1);
        stbtt_GetCodepointHMetrics(&info, codepoint, &advance, &bearing);
        const int inkW = std::max(0, x1 - x0), inkH = std::max(0, y1 - y0);
        Cell& cell = cells_[static_cast<size_t>(i)];
        cell.W = inkW + 2 * Margin;
        cell.H = inkH + 2 * Margin;
        if (penX + cell.W + 1 > Width) {
            penX = 1;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        if (penY + cell.H + 1 > Height) throw std::runtime_error("the font's glyphs do not fit the atlas");
        cell.X = penX;
        cell.Y = penY;
        cell.OffsetX = static_cast<float>(x0 - Margin);
        cell.OffsetY = static_cast<float>(y0 - Margin);
        cell.Advance = static_cast<float>(advance) * scale;
        penX += cell.W + 1;
        rowHeight = std::max(rowHeight, cell.H);

        ink.assign(static_cast<size_t>(inkW) * static_cast<size_t>(inkH), 0);
        if (inkW > 0 && inkH > 0)
            stbtt_MakeCodepointBitmap(&info, ink.data(), inkW, inkH, inkW, scale, scale, codepoint);
        Outline(cell, ink);
    }
}

// The cell's texels: the ink at the margin's distance from its edges, and beneath it the outline
// as the copies would darken the screen drawn one over another.
void GlyphSheet::Outline(const Cell& cell, const std::vector<unsigned char>& ink) {
    const int inkW = cell.W - 2 * Margin, inkH = cell.H - 2 * Margin;
    for (int y = 0; y < cell.H; ++y)
        for (int x = 0; x < cell.W; ++x) {
            const float ix = static_cast<float>(x - Margin), iy = static_cast<float>(y - Margin);
            float clear = 1;
            for (const auto& [dx, dy] : kOutline)
                clear *= 1 - OutlineOpacity * Coverage(ink, inkW, inkH, ix - dx, iy - dy);
            const size_t at = (static_cast<size_t>(cell.Y + y) * Width + static_cast<size_t>(cell.X + x)) * 2;
            texels_[at] = Byte(Coverage(ink, inkW, inkH, ix, iy));
            texels_[at + 1] = Byte(1 - clear);
        }
}

}  // namespace engine
