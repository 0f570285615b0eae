#pragma once

#include <epoxy/gl.h>

#include <map>
#include <string>
#include <string_view>

namespace engine {

// The materials' textures by the names the scenes give them ("ground/dirt"), read from
// assets/textures/<name>.png the first time one is asked for and kept for the run. A name with no
// readable picture is said once in the log and answered with plain white, so the material shows in
// its colour alone. Needs a current GL context for its whole life.
class TextureLibrary {
public:
    TextureLibrary();
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;
    ~TextureLibrary();

    // The GL texture for a name; an empty name is plain white, without a log line.
    [[nodiscard]] GLuint Find(std::string_view name);

    // Letters, digits, '_', '-' and '/' between parts: a name never reaches outside the textures'
    // folder.
    [[nodiscard]] static bool IsValidName(std::string_view name);

private:
    GLuint Load(const std::string& name);

    GLuint white_ = 0;
    std::map<std::string, GLuint, std::less<>> textures_;
};

}  // namespace engine
