#include "engine/ui/font_atlas.h"

#include <stdexcept>
#include <string>

#include "engine/base/log.h"
#include "engine/base/regular_file.h"
#include "engine/base/resources.h"

namespace engine {

namespace {

// Far above any font with the glyphs the interface draws.
constexpr std::size_t kMaxFontBytes = std::size_t{32} << 20;

std::unique_ptr<GlyphSheet> Bake(const std::filesystem::path& file) {
    const FileRead read = ReadRegularFile(file, kMaxFontBytes, "a font file");
    if (!read.Ok())
        throw std::runtime_error("the interface font " + file.string() + " cannot be used: " + read.Error);
    try {
        return std::make_unique<GlyphSheet>(read.Bytes, FontAtlas::BakedPixels);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error("the interface font " + file.string() + " cannot be used: " + e.what());
    }
}

}  // namespace

std::unique_ptr<GlyphSheet> FontAtlas::BakeSheet(const std::filesystem::path& file,
                                                 const std::filesystem::path& fallback) {
    try {
        return Bake(file);
    } catch (const std::runtime_error& e) {
        if (fallback == file) throw;
        Log::Warning(std::string("ui: ") + e.what() + "; drawing with " + fallback.string() + " instead");
    }
    return Bake(fallback);
}

FontAtlas::FontAtlas(const std::filesystem::path& file) : sheet_(BakeSheet(file, SystemFile())) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, GlyphSheet::Width, GlyphSheet::Height, 0, GL_RG, GL_UNSIGNED_BYTE,
                 sheet_->Texels().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

FontAtlas::~FontAtlas() {
    glDeleteTextures(1, &texture_);
}

FontAtlas::Glyph FontAtlas::Get(char c) const {
    if (static_cast<unsigned char>(c) < GlyphSheet::First ||
        static_cast<unsigned char>(c) >= GlyphSheet::First + GlyphSheet::Count)
        c = '?';
    const GlyphSheet::Cell& cell = sheet_->CellOf(c);
    constexpr float w = GlyphSheet::Width, h = GlyphSheet::Height;
    return {cell.OffsetX,
            cell.OffsetY,
            cell.OffsetX + static_cast<float>(cell.W),
            cell.OffsetY + static_cast<float>(cell.H),
            static_cast<float>(cell.X) / w,
            static_cast<float>(cell.Y) / h,
            static_cast<float>(cell.X + cell.W) / w,
            static_cast<float>(cell.Y + cell.H) / h,
            cell.Advance};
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
    return SystemFile();
}

std::filesystem::path FontAtlas::SystemFile() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

}  // namespace engine
