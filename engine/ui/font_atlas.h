#pragma once

#include <epoxy/gl.h>

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/ui/glyph_sheet.h"

namespace engine {

// One TrueType face baked once into a GL texture (printable ASCII at a fixed pixel height, each glyph
// with its outline) and laid out at any size by scaling. The texture's red channel is the glyph's
// coverage, its green the outline's opacity. Needs a current GL context for its whole life.
class FontAtlas {
public:
    static constexpr float BakedPixels = 48;

    // A font file that cannot be read, is not a font or is damaged is passed over with a log line
    // for the system's DejaVu Sans; throws std::runtime_error when that cannot be used either.
    explicit FontAtlas(const std::filesystem::path& file);
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;
    ~FontAtlas();

    // The glyph's quad, room for its outline included.
    struct Glyph {
        float X0, Y0, X1, Y1;  // pixels at the baked size, relative to the pen on the baseline
        float U0, V0, U1, V1;
        float Advance;
    };

    [[nodiscard]] GLuint Texture() const noexcept { return texture_; }
    // A character outside the baked range is drawn as a question mark.
    [[nodiscard]] Glyph Get(char c) const;
    // Above and below the baseline at the baked size (Descent is negative), and the line step.
    [[nodiscard]] float Ascent() const noexcept { return sheet_->Ascent(); }
    [[nodiscard]] float Descent() const noexcept { return sheet_->Descent(); }
    [[nodiscard]] float LineGap() const noexcept { return sheet_->LineGap(); }
    // The width of one line of text at the baked size.
    [[nodiscard]] float Measure(std::string_view line) const;

    // Where a font for the interface is found: DejaVu Sans from the game's assets, else the system's.
    [[nodiscard]] static std::filesystem::path DefaultFile();
    // Where Debian's fonts-dejavu-core puts DejaVu Sans.
    [[nodiscard]] static std::filesystem::path SystemFile();
    // The sheet of `file`, or of `fallback` (with a log line naming `file` and why) when `file` cannot
    // be used. Throws std::runtime_error naming the file that could not be used last.
    [[nodiscard]] static std::unique_ptr<GlyphSheet> BakeSheet(const std::filesystem::path& file,
                                                               const std::filesystem::path& fallback);

private:
    std::unique_ptr<GlyphSheet> sheet_;
    GLuint texture_ = 0;
};

}  // namespace engine
