#include "engine/ui/glyph_sheet.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

// The outline's copies of the glyph, in texels of a glyph 48 pixels high (scaled with the size):
// up and down both ways, a little further to the bottom right, as a light shadow falls.
constexpr float kOutline[][2] = {{-1.8f, -1.8f}, {1.8f, -1.8f}, {-1.8f, 1.8f}, {2.4f, 2.4f}};
constexpr float kOutlineSize = 48;
constexpr float kFurthestCopy = 2.4f;

// The ink's coverage at a point between texels, zero outside the glyph's box.
float Coverage(const std::vector<unsigned char>& ink, int w, int h, float x, float y) {
    // Floor, not truncation, keeps the weights within 0 to 1 left of the box: x = -0.25 gives x0 =
    // -1 and tx = 0.75, a fade into the first column.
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

// The nearest copies stay at least this far out: closer, a small text's outline would no longer
// ring it.
constexpr float kNearestCopy = 1.2f;

float OutlineScale(int pixelSize) {
    return std::max(static_cast<float>(pixelSize) / kOutlineSize, kNearestCopy / 1.8f);
}

}  // namespace

int GlyphSheet::Margin(int pixelSize) {
    // The furthest copy, and a texel for its filtered edge.
    return static_cast<int>(std::ceil(kFurthestCopy * OutlineScale(pixelSize))) + 2;
}

const GlyphSheet::Cell& GlyphSheet::Get(std::uint32_t glyph, int pixelSize) {
    pixelSize = std::clamp(pixelSize, SmallestSize, LargestSize);
    const std::uint64_t key = std::uint64_t{glyph} << 16 | static_cast<std::uint64_t>(pixelSize);
    if (auto found = cells_.find(key); found != cells_.end()) return found->second;
    FontFace::Bitmap ink;
    try {
        ink = face_.Render(glyph, static_cast<float>(pixelSize));
    } catch (const std::runtime_error&) {
        cells_.emplace(key, Cell{});  // said once; drawn as nothing from then on
        throw;
    }
    const int margin = Margin(pixelSize);
    Cell cell = Place(ink.Width + 2 * margin, ink.Height + 2 * margin);
    cell.OffsetX = static_cast<float>(ink.Left - margin);
    cell.OffsetY = static_cast<float>(ink.Top - margin);
    Draw(cell, ink, pixelSize);
    return cells_.emplace(key, cell).first->second;
}

// Row by row on the newest page, a texel's gap between cells; a page too full for the cell is
// followed by a new one.
GlyphSheet::Cell GlyphSheet::Place(int w, int h) {
    if (w + 2 > Width || h + 2 > Height)
        throw std::runtime_error("a glyph is larger than a page of the sheet");
    if (pages_.empty()) pages_.emplace_back();
    Page* page = &pages_.back();
    if (page->PenX + w + 1 > Width) {
        page->PenX = 1;
        page->PenY += page->RowHeight + 1;
        page->RowHeight = 0;
    }
    if (page->PenY + h + 1 > Height) {
        pages_.emplace_back();
        page = &pages_.back();
    }
    Cell cell;
    cell.Page = static_cast<int>(pages_.size()) - 1;
    cell.X = page->PenX;
    cell.Y = page->PenY;
    cell.W = w;
    cell.H = h;
    page->PenX += w + 1;
    page->RowHeight = std::max(page->RowHeight, h);
    return cell;
}

// The cell's texels: the ink at the margin's distance from its edges, and beneath it the outline
// as the copies would darken the screen drawn one over another.
void GlyphSheet::Draw(const Cell& cell, const FontFace::Bitmap& ink, int pixelSize) {
    const int inkW = ink.Width, inkH = ink.Height, margin = Margin(pixelSize);
    ink_.assign(static_cast<size_t>(inkW) * static_cast<size_t>(inkH), 0);
    for (int y = 0; y < inkH; ++y)
        std::copy_n(ink.Rows + static_cast<std::ptrdiff_t>(y) * ink.Pitch, inkW,
                    ink_.begin() + static_cast<std::ptrdiff_t>(y) * inkW);
    const float scale = OutlineScale(pixelSize);
    drawn_.push_back(
        {cell, std::vector<unsigned char>(static_cast<size_t>(cell.W) * static_cast<size_t>(cell.H) * 2)});
    std::vector<unsigned char>& texels = drawn_.back().Texels;
    for (int y = 0; y < cell.H; ++y)
        for (int x = 0; x < cell.W; ++x) {
            const float ix = static_cast<float>(x - margin), iy = static_cast<float>(y - margin);
            float clear = 1;
            for (const auto& [dx, dy] : kOutline)
                clear *= 1 - OutlineOpacity * Coverage(ink_, inkW, inkH, ix - dx * scale, iy - dy * scale);
            const size_t at =
                (static_cast<size_t>(y) * static_cast<size_t>(cell.W) + static_cast<size_t>(x)) * 2;
            texels[at] = Byte(Coverage(ink_, inkW, inkH, ix, iy));
            texels[at + 1] = Byte(1 - clear);
        }
}

}  // namespace engine
