#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/ui/font_face.h"

namespace engine {

// A text broken into lines for a rect: its own line breaks, and words wrapped where a line would
// pass the width (a word wider than that stands alone). When the lines do not fit the rect at the
// text's size, smaller sizes down to the smallest it allows are tried, and the first that fits is
// taken (the smallest when none does). Positions are in the units the sizes are in (the canvas's
// reference pixels), the same at every screen size. No GL here.
class TextLayout {
public:
    struct Line {
        std::size_t First = 0, End = 0;  // the glyphs drawn, without the space a wrap broke at
        float Width = 0;
    };

    // Lays `utf8` out; `minSize` of 0 (or above `size`) keeps `size`. Allocates nothing once its
    // buffers have grown to the longest text.
    void Lay(const FontFace& face, std::string_view utf8, float size, float minSize, float width,
             float height);

    [[nodiscard]] float Size() const noexcept { return size_; }
    [[nodiscard]] bool Fits() const noexcept { return fits_; }
    [[nodiscard]] const std::vector<Line>& Lines() const noexcept { return lines_; }
    // The shaped glyphs at a size of one: multiply by Size().
    [[nodiscard]] const std::vector<FontFace::Glyph>& Glyphs() const noexcept { return glyphs_; }
    // The widest line and the lines' height, at Size().
    [[nodiscard]] float Width() const noexcept { return widest_; }
    [[nodiscard]] float Height() const noexcept;

private:
    void Break(float size, float width);

    const FontFace* face_ = nullptr;
    std::string_view text_;
    std::vector<FontFace::Glyph> glyphs_;
    // Where each of the text's own lines starts among the glyphs, and the byte it starts at.
    struct Paragraph {
        std::size_t First = 0, End = 0, Byte = 0;
    };
    std::vector<Paragraph> paragraphs_;
    std::vector<Line> lines_;
    float size_ = 0, widest_ = 0;
    bool fits_ = true;
};

}  // namespace engine
