#pragma once

#include <epoxy/gl.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/render/texture.h"

namespace engine {

// The materials' textures by the names the scenes give them ("ground/dirt"), read from
// assets/textures/<name>.png the first time one is asked for and kept for the run. A name with no
// readable picture is said once in the log and answered with plain white, so the material shows in
// its colour alone. Needs a current GL context for its whole life.
class TextureLibrary {
public:
    // Turns a picture file's bytes into pixels; null, with the reason in `error`, when it cannot.
    // The window gives its picture decoder.
    using PictureReader =
        std::function<Sprite(std::string_view bytes, const std::string& name, std::string& error)>;

    // How a picture's edges are read: repeated across them (a material's texture tiles), or held at
    // the edge (an interface picture, whose one side must not bleed into the other).
    enum class Edges { Repeat, Clamp };

    explicit TextureLibrary(PictureReader read, Edges edges = Edges::Repeat);
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;
    ~TextureLibrary();

    // The GL texture for a name; an empty name is plain white, without a log line.
    [[nodiscard]] GLuint Find(std::string_view name);
    // What Find answers for a name with no picture.
    [[nodiscard]] GLuint White() const noexcept { return white_; }

    // Letters, digits, '_', '-' and '/' between parts: a name never reaches outside the textures'
    // folder.
    [[nodiscard]] static bool IsValidName(std::string_view name);

private:
    GLuint Load(const std::string& name);

    PictureReader read_;
    Edges edges_;
    GLuint white_ = 0;
    std::map<std::string, GLuint, std::less<>> textures_;
};

}  // namespace engine
