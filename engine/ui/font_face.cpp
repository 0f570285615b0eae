/*
 * Shapes text with HarfBuzz and draws glyphs with FreeType, both from one font held in memory.
 * Shape() returns glyph indices with positions as fractions of the ascender-to-descender height,
 * and Render() draws such an index at a pixel size measured the same way. Both libraries read
 * bytes_ in place, so it must stay unchanged for as long as their handles live.
 */
#include "engine/ui/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <cmath>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

// FT_Error_String returns null when FreeType was built without its message table, so the number
// stands in.
std::string FreeTypeError(FT_Error error) {
    const char* text = FT_Error_String(error);
    return text ? text : "FreeType error " + std::to_string(error);
}

}  // namespace

// The destructor does not run when a constructor throws, so each failure path here releases what
// was made up to that point.
FontFace::FontFace(std::string bytes) : bytes_(std::move(bytes)) {
    if (FT_Error error = FT_Init_FreeType(&library_))
        throw std::runtime_error("FreeType cannot start: " + FreeTypeError(error));
    if (FT_Error error = FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(bytes_.data()),
                                            static_cast<FT_Long>(bytes_.size()), 0, &face_)) {
        FT_Done_FreeType(library_);
        throw std::runtime_error("not a font FreeType reads (" + FreeTypeError(error) + ")");
    }
    const auto fail = [&](const std::string& why) {
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
        throw std::runtime_error(why);
    };
    if (!FT_IS_SCALABLE(face_)) fail("the font has no outlines, only fixed-size bitmaps");
    if (FT_Select_Charmap(face_, FT_ENCODING_UNICODE) != 0) fail("the font has no Unicode character map");
    // The descender is normally negative: 800 and -200 give a height of 1000, an ascent_ of 0.8
    // and a descent_ of -0.2. A line height of 1200 then leaves a lineGap_ of 0.2.
    const float height = static_cast<float>(face_->ascender - face_->descender);
    if (!(height > 0)) fail("the font's ascender and descender leave it no height");
    unitsPerSize_ = height;
    ascent_ = static_cast<float>(face_->ascender) / height;
    descent_ = static_cast<float>(face_->descender) / height;
    lineGap_ = std::max(0.0f, static_cast<float>(face_->height) / height - 1);

    // HarfBuzz reads the same bytes on its own, positioning in font units: unhinted, so the same
    // at every size.
    blob_ = hb_blob_create(bytes_.data(), static_cast<unsigned>(bytes_.size()), HB_MEMORY_MODE_READONLY,
                           nullptr, nullptr);
    hbFace_ = hb_face_create(blob_, 0);
    font_ = hb_font_create(hbFace_);
    const int upem = static_cast<int>(hb_face_get_upem(hbFace_));
    // With the scale set to the units per em, HarfBuzz's positions come out in font units, which
    // Shape() relies on when it divides by unitsPerSize_.
    hb_font_set_scale(font_, upem, upem);
    buffer_ = hb_buffer_create();
    if (!hb_buffer_allocation_successful(buffer_)) {
        hb_buffer_destroy(buffer_);
        hb_font_destroy(font_);
        hb_face_destroy(hbFace_);
        hb_blob_destroy(blob_);
        fail("HarfBuzz cannot make a buffer");
    }
}

FontFace::~FontFace() {
    hb_buffer_destroy(buffer_);
    hb_font_destroy(font_);
    hb_face_destroy(hbFace_);
    hb_blob_destroy(blob_);
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
}

// Appends to `out` without clearing it. buffer_ is reused between calls although the method is
// const, so one face must not shape on two threads at once.
void FontFace::Shape(std::string_view utf8, std::vector<Glyph>& out) const {
    hb_buffer_clear_contents(buffer_);
    hb_buffer_add_utf8(buffer_, utf8.data(), static_cast<int>(utf8.size()), 0, static_cast<int>(utf8.size()));
    hb_buffer_guess_segment_properties(buffer_);
    hb_shape(font_, buffer_, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer_, &count);
    // An advance of 500 units in a font 1000 high becomes 0.5, or 20 pixels at size 40. The y
    // offset changes sign because HarfBuzz counts upwards.
    const float k = 1 / unitsPerSize_;
    for (unsigned i = 0; i < count; ++i)
        out.push_back({info[i].codepoint, info[i].cluster, static_cast<float>(position[i].x_advance) * k,
                       static_cast<float>(position[i].x_offset) * k,
                       -static_cast<float>(position[i].y_offset) * k});
}

FontFace::Bitmap FontFace::Render(std::uint32_t glyph, float pixelSize) const {
    if (pixelSize != renderedSize_) {
        // A size is the ascender-to-descender height; FreeType's is the em.
        const float em = pixelSize * static_cast<float>(face_->units_per_EM) / unitsPerSize_;
        if (FT_Error error =
                FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72))
            throw std::runtime_error("FreeType cannot size the font: " + FreeTypeError(error));
        // Recorded after FreeType accepts the size, so a failed one is tried again. For size 24,
        // 1000 units per em and a height of 1200, em is 20 pixels, passed as 1280 sixty-fourths.
        renderedSize_ = pixelSize;
    }
    // Light hinting sharpens the strokes across and leaves the widths the shaper gave.
    if (FT_Error error = FT_Load_Glyph(face_, glyph, FT_LOAD_TARGET_LIGHT))
        throw std::runtime_error("FreeType cannot load glyph " + std::to_string(glyph) + ": " +
                                 FreeTypeError(error));
    FT_GlyphSlot slot = face_->glyph;
    if (FT_Error error = FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT))
        throw std::runtime_error("FreeType cannot draw glyph " + std::to_string(glyph) + ": " +
                                 FreeTypeError(error));
    const FT_Bitmap& b = slot->bitmap;
    if ((b.pixel_mode != FT_PIXEL_MODE_GRAY || b.pitch < 0) && b.width > 0)
        throw std::runtime_error("FreeType drew glyph " + std::to_string(glyph) + " in an unexpected format");
    // The pixels belong to FreeType's glyph slot and the next Render() overwrites them, so the
    // caller must copy what it keeps. bitmap_top counts up from the baseline, hence the minus.
    return {static_cast<int>(b.width), static_cast<int>(b.rows), b.pitch,
            slot->bitmap_left,         -slot->bitmap_top,        b.buffer};
}

std::string FontFace::Family() const {
    return face_->family_name ? face_->family_name : "";
}

}  // namespace engine
