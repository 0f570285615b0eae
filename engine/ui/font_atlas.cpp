#define STB_TRUETYPE_IMPLEMENTATION
#include "engine/ui/font_atlas.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "engine/base/resources.h"

namespace engine {

FontAtlas::FontAtlas(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
        throw std::runtime_error("the interface font " + file.string() + " cannot be read");
    std::vector<unsigned char> pixels(static_cast<size_t>(kWidth) * kHeight);
    if (stbtt_BakeFontBitmap(data.data(), 0, BakedPixels, pixels.data(), kWidth, kHeight, kFirst, kCount,
                             chars_) <= 0)
        throw std::runtime_error("the interface font " + file.string() + " does not fit its atlas");
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    const float scale = stbtt_ScaleForPixelHeight(&info, BakedPixels);
    ascent_ = static_cast<float>(ascent) * scale;
    descent_ = static_cast<float>(descent) * scale;
    lineGap_ = static_cast<float>(lineGap) * scale;

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kWidth, kHeight, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Coverage becomes alpha over white, so the one interface shader draws text and pictures alike.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
    glBindTexture(GL_TEXTURE_2D, 0);
}

FontAtlas::~FontAtlas() {
    glDeleteTextures(1, &texture_);
}

FontAtlas::Glyph FontAtlas::Get(char c) const {
    int index = static_cast<unsigned char>(c) - kFirst;
    if (index < 0 || index >= kCount) index = '?' - kFirst;
    const stbtt_bakedchar& b = chars_[index];
    return {b.xoff,
            b.yoff,
            b.xoff + static_cast<float>(b.x1 - b.x0),
            b.yoff + static_cast<float>(b.y1 - b.y0),
            static_cast<float>(b.x0) / kWidth,
            static_cast<float>(b.y0) / kHeight,
            static_cast<float>(b.x1) / kWidth,
            static_cast<float>(b.y1) / kHeight,
            b.xadvance};
}

float FontAtlas::Measure(std::string_view line) const {
    float width = 0;
    for (char c : line)
        width += Get(c).Advance;
    return width;
}

std::filesystem::path FontAtlas::DefaultFile() {
    const std::filesystem::path bundled = Resources::Resolve("assets/fonts/DejaVuSans.ttf");
    if (std::filesystem::exists(bundled)) return bundled;
    // Where Debian's fonts-dejavu-core puts it.
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

}  // namespace engine
