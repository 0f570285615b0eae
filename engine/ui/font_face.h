#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// FreeType's and HarfBuzz's own types, kept out of every header that includes this one.
struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_blob_t;
struct hb_face_t;
struct hb_font_t;
struct hb_buffer_t;

namespace engine {

// One font file, shaped by HarfBuzz (kerning, ligatures, any script the font covers) and drawn by
// FreeType. A font size is the height from the font's ascender to its descender, as the interface's
// scenes give it; shaped positions are in those units (multiply by the size), unhinted, so a line
// measured at one size is the same line at any other and a layout made in reference pixels holds at
// every screen size. No GL here.
class FontFace {
public:
    // Throws std::runtime_error saying why when `bytes` is not a font FreeType reads, or has no
    // Unicode character map.
    explicit FontFace(std::string bytes);
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();

    struct Glyph {
        std::uint32_t Index = 0;    // the font's glyph number
        std::uint32_t Cluster = 0;  // the byte of the shaped text it came from
        float Advance = 0, OffsetX = 0, OffsetY = 0;
    };

    // The glyphs of one line of UTF-8 text, in order, appended to `out`. Bytes that are not UTF-8
    // come out as the replacement character's glyph, characters the font lacks as its empty box.
    // Allocates nothing once `out` and the shaper have grown to the longest text.
    void Shape(std::string_view utf8, std::vector<Glyph>& out) const;

    // Above and below the baseline (Descent is negative) and the gap between lines, per unit of size.
    [[nodiscard]] float Ascent() const noexcept { return ascent_; }
    [[nodiscard]] float Descent() const noexcept { return descent_; }
    [[nodiscard]] float LineGap() const noexcept { return lineGap_; }
    [[nodiscard]] float LineHeight() const noexcept { return ascent_ - descent_ + lineGap_; }

    // A glyph's coverage, one byte a texel, drawn at a size in pixels: its rows from the top, and
    // where its top left lies from the pen on the baseline (x right, y down). The bytes are the
    // face's until the next call.
    struct Bitmap {
        int Width = 0, Height = 0, Pitch = 0;
        int Left = 0, Top = 0;
        const unsigned char* Rows = nullptr;
    };
    // Throws std::runtime_error when FreeType cannot draw the glyph.
    [[nodiscard]] Bitmap Render(std::uint32_t glyph, float pixelSize) const;

    // The family's name as the font gives it ("DejaVu Sans").
    [[nodiscard]] std::string Family() const;

private:
    std::string bytes_;
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    hb_blob_t* blob_ = nullptr;
    hb_face_t* hbFace_ = nullptr;
    hb_font_t* font_ = nullptr;
    hb_buffer_t* buffer_ = nullptr;
    float unitsPerSize_ = 1;  // font units in one unit of size
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    mutable float renderedSize_ = -1;
};

}  // namespace engine
