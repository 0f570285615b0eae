#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/font_face.h"
#include "engine/ui/glyph_sheet.h"

namespace engine {

// The interface font's glyph sheet on the GPU: a texture per page, each glyph drawn at the pixel
// size it shows at the first time it is asked for, and each new glyph's cell uploaded before the
// frame draws. A texture's red channel is the glyph's coverage, its green the outline's opacity.
// Needs a current GL context for its whole life.
class FontAtlas {
public:
    // Throws std::runtime_error when no font can be found (see FontLocator).
    FontAtlas();
    explicit FontAtlas(std::unique_ptr<FontFace> face);
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;
    ~FontAtlas();

    // The glyph's quad in pixels from the pen on the baseline, room for its outline included.
    struct Glyph {
        float X0, Y0, X1, Y1;
        float U0, V0, U1, V1;
        GLuint Texture;
    };

    [[nodiscard]] const FontFace& Face() const noexcept { return *face_; }
    // A glyph drawn at a pixel size. A glyph FreeType cannot draw is drawn as nothing.
    [[nodiscard]] Glyph Get(std::uint32_t glyph, int pixelSize);
    [[nodiscard]] bool IsGlyphTexture(GLuint texture) const;
    // Sends the glyphs drawn since the last call to the GPU.
    void Upload();

private:
    std::unique_ptr<FontFace> face_;
    GlyphSheet sheet_;
    std::vector<GLuint> textures_;
};

}  // namespace engine
