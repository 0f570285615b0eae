/*
 * Answers picture names with GL textures. A first request for a name goes from Find through Load,
 * which reads and decodes the file, to Upload, which sends the pixels with all their smaller
 * levels; the map answers later requests. A name that cannot be loaded is stored as the shared
 * white texture, so its file is not tried again. The constructor makes that white texture first,
 * since the other paths fall back on it, and the destructor frees everything, so both need the GL
 * context.
 */
#include "engine/render/texture_library.h"

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/regular_file.h"
#include "engine/base/resources.h"

namespace engine {
namespace {

// A picture file this large would not fit the texture sizes the window draws with anyway.
constexpr std::size_t kMaxTextureBytes = std::size_t{32} << 20;

// Each level a box filter of the one above, made here rather than by glGenerateMipmap: a software
// renderer builds a shader for that on its first use, which costs the first frame a tenth of a second.
void UploadLevels(int width, int height, const unsigned char* rgba) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    std::vector<unsigned char> above(rgba, rgba + static_cast<size_t>(width) * height * 4), below;
    // Runs until both sides are 1, because the mipmapped filter set in Upload samples only a
    // texture whose chain of levels is complete. A 4x2 picture gets 2x1 and then 1x1.
    for (int level = 1; width > 1 || height > 1; ++level) {
        const int w = std::max(1, width / 2), h = std::max(1, height / 2);
        below.assign(static_cast<size_t>(w) * h * 4, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c) {
                    // The clamps matter once a side has shrunk to 1: with width 1, x0 and x1 are
                    // both 0, so the only column is counted twice instead of reading past the row.
                    const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
                    const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
                    auto at = [&](int px, int py) {
                        return above[(static_cast<size_t>(py) * width + px) * 4 + c];
                    };
                    // Adding 2 before dividing by 4 rounds to the nearest value: 0, 0, 0 and 255
                    // give 257 / 4 = 64. Four times 255 gives 1022 / 4 = 255, so the result fits a
                    // byte.
                    below[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<unsigned char>(
                        (at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
                }
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, below.data());
        above.swap(below);
        width = w;
        height = h;
    }
}

// The caller owns the returned texture and must delete it. The 2D binding of the active unit is
// left at 0, not at what it was before.
GLuint Upload(int width, int height, const unsigned char* rgba, TextureLibrary::Edges edges) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    UploadLevels(width, height, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = edges == TextureLibrary::Edges::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

}  // namespace

TextureLibrary::TextureLibrary(PictureReader read, Edges edges) : read_(std::move(read)), edges_(edges) {
    // Made as the pictures are, with levels, so that every material draws through the same sampler
    // set-up (a software renderer builds a shader per set-up on its first use).
    const std::vector<unsigned char> white(4 * 4 * 4, 255);
    white_ = Upload(4, 4, white.data(), edges_);
}

TextureLibrary::~TextureLibrary() {
    // Names that failed to load share white_, so it is passed over here and deleted once, after
    // the loop.
    for (auto& [name, texture] : textures_)
        if (texture != white_) glDeleteTextures(1, &texture);
    glDeleteTextures(1, &white_);
}

bool TextureLibrary::IsValidName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    // Starting from '/' treats the beginning of the name as the start of a part. In "ground//dirt"
    // the second slash finds another before it and is refused; ".." fails because a dot is not a
    // plain character.
    char previous = '/';
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-';
        if (!plain && c != '/') return false;
        if (c == '/' && previous == '/') return false;
        previous = c;
    }
    return true;
}

GLuint TextureLibrary::Find(std::string_view name) {
    if (name.empty()) return white_;
    // The map's std::less<> lets a string_view be looked up directly; a string is built only for a
    // name not met before.
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    const std::string key(name);
    const GLuint texture = Load(key);
    textures_.emplace(key, texture);
    return texture;
}

GLuint TextureLibrary::Load(const std::string& name) {
    if (!IsValidName(name)) {
        Log::Warning("render: texture name \"" + name +
                     "\" is not a name of assets/textures; drawn in its colour");
        return white_;
    }
    const std::string relative = "assets/textures/" + name + ".png";
    const FileRead file = ReadRegularFile(Resources::Resolve(relative), kMaxTextureBytes, "a texture");
    std::string error = file.Error;
    const Sprite picture = file.Ok() && !file.Bytes.empty() ? read_(file.Bytes, name, error) : nullptr;
    // An empty file was read without an error and never reached the decoder, so the reason for the
    // log line is set here.
    if (file.Ok() && file.Bytes.empty()) error = "the file is empty";
    if (!picture || picture->Width <= 0 || picture->Height <= 0) {
        Log::Warning("render: texture " + relative + " is missing or unreadable (" + error +
                     "); drawn in its colour");
        return white_;
    }
    return Upload(picture->Width, picture->Height, picture->Rgba.data(), edges_);
}

}  // namespace engine
