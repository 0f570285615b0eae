#include "engine/render/texture_library.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/app/log.h"
#include "engine/app/resources.h"
#include "engine/net/picture_decoder.h"

namespace engine {
namespace {

GLuint Upload(int width, int height, const unsigned char* rgba) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

}  // namespace

TextureLibrary::TextureLibrary() {
    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = Upload(1, 1, white);
}

TextureLibrary::~TextureLibrary() {
    for (auto& [name, texture] : textures_)
        if (texture != white_) glDeleteTextures(1, &texture);
    glDeleteTextures(1, &white_);
}

bool TextureLibrary::IsValidName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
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
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    const std::string key(name);
    const GLuint texture = Load(key);
    textures_.emplace(key, texture);
    return texture;
}

GLuint TextureLibrary::Load(const std::string& name) {
    if (!IsValidName(name)) {
        Log::Write("render: texture name \"" + name +
                   "\" is not a name of assets/textures; drawn in its colour");
        return white_;
    }
    const std::string relative = "assets/textures/" + name + ".png";
    std::string bytes;
    try {
        std::ifstream file(Resources::Resolve(relative), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        bytes.clear();
    }
    const PictureDecoder::Result picture = PictureDecoder::Decode(bytes, name);
    if (!picture.Picture) {
        Log::Write("render: texture " + relative + " is missing or unreadable (" +
                   (bytes.empty() ? std::string("no such file") : picture.Error) + "); drawn in its colour");
        return white_;
    }
    return Upload(picture.Picture->Width, picture.Picture->Height, picture.Picture->Rgba.data());
}

}  // namespace engine
