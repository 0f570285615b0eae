/*
 * Mirrors the glyph sheet's pages as GL textures and hands out quads that point into them. Get()
 * fetches a cell from the sheet and adds page textures as the sheet grows, but sends no texels;
 * Upload() later copies the newly drawn cells across. Upload() therefore has to run after a
 * frame's Get() calls and before its quads are drawn. A cell's page number is the index into
 * textures_, so the textures must stay in page order.
 */
#include "engine/ui/font_atlas.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/base/log.h"
#include "engine/ui/font_locator.h"

namespace engine {

FontAtlas::FontAtlas() : FontAtlas(FontLocator::Load()) {}

// sheet_ is built from *face_, so face_ must stay declared before sheet_ in the class.
FontAtlas::FontAtlas(std::unique_ptr<FontFace> face) : face_(std::move(face)), sheet_(*face_) {}

namespace {

// A page's texture, cleared: the gaps between cells are read by filtering at a cell's edge. Cleared
// a band at a time, so that a page's worth of zeros is never held on the CPU.
GLuint NewPageTexture() {
    constexpr int kBandRows = 64;
    static_assert(GlyphSheet::Height % kBandRows == 0);
    const std::vector<unsigned char> zeros(std::size_t{GlyphSheet::Width} * kBandRows * 2, 0);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, GlyphSheet::Width, GlyphSheet::Height, 0, GL_RG, GL_UNSIGNED_BYTE,
                 nullptr);
    for (int y = 0; y < GlyphSheet::Height; y += kBandRows)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, GlyphSheet::Width, kBandRows, GL_RG, GL_UNSIGNED_BYTE,
                        zeros.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

}  // namespace

FontAtlas::~FontAtlas() {
    if (!textures_.empty()) glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
}

FontAtlas::Glyph FontAtlas::Get(std::uint32_t glyph, int pixelSize) {
    try {
        const GlyphSheet::Cell& cell = sheet_.Get(glyph, pixelSize);
        // A cell without width has nothing to draw, so it gets an empty quad with texture 0 and
        // causes no page to be made.
        if (cell.W == 0) return {0, 0, 0, 0, 0, 0, 0, 0, 0};
        while (static_cast<int>(textures_.size()) < sheet_.Pages())
            textures_.push_back(NewPageTexture());
        constexpr float w = GlyphSheet::Width, h = GlyphSheet::Height;
        return {cell.OffsetX,
                cell.OffsetY,
                cell.OffsetX + static_cast<float>(cell.W),
                cell.OffsetY + static_cast<float>(cell.H),
                static_cast<float>(cell.X) / w,
                static_cast<float>(cell.Y) / h,
                static_cast<float>(cell.X + cell.W) / w,
                static_cast<float>(cell.Y + cell.H) / h,
                textures_[static_cast<size_t>(cell.Page)]};
    } catch (const std::runtime_error& e) {
        // A glyph that fails costs a warning and an empty quad; the rest of the text still draws.
        Log::Warning(std::string("ui: ") + e.what());
        return {0, 0, 0, 0, 0, 0, 0, 0, 0};
    }
}

bool FontAtlas::IsGlyphTexture(GLuint texture) const {
    return std::find(textures_.begin(), textures_.end(), texture) != textures_.end();
}

void FontAtlas::Upload() {
    const std::vector<GlyphSheet::Drawn> drawn = sheet_.TakeDrawn();
    if (drawn.empty()) return;
    // Cell rows are packed without padding. A cell 3 texels wide has 6 bytes a row, which GL's
    // default alignment of 4 would read as 8, skewing the glyph.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (const GlyphSheet::Drawn& d : drawn) {
        glBindTexture(GL_TEXTURE_2D, textures_[static_cast<size_t>(d.Where.Page)]);
        glTexSubImage2D(GL_TEXTURE_2D, 0, d.Where.X, d.Where.Y, d.Where.W, d.Where.H, GL_RG, GL_UNSIGNED_BYTE,
                        d.Texels.data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine
