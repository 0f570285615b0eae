#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/texture.h"

namespace engine {

// Turns the bytes of a downloaded picture into a texture. Pictures come from the network, so only
// PNG and JPEG are read (stb_image's other decoders have a record of faults on hostile input), the
// format is told by its magic bytes and not by a file name or a content type, and the size written in
// the header is checked before any pixel is decoded. Safe to call from any thread.
class PictureDecoder {
public:
    struct Limits {
        // Pixels, for each of width and height: what the widgets can show (the reference canvas
        // is 1920 x 1080), so a decoded picture holds at most 16 MB of pixels.
        int MaxSide = 2048;
    };

    struct Result {
        std::shared_ptr<const Texture> Picture;  // null when decoding failed
        std::string Error;                       // why it failed; empty on success
    };

    // Decodes to RGBA, 8 bits a channel, rows top to bottom. The texture is named `name`.
    [[nodiscard]] static Result Decode(std::string_view bytes, std::string name, const Limits& limits);
    [[nodiscard]] static Result Decode(std::string_view bytes, std::string name) {
        return Decode(bytes, std::move(name), Limits{});
    }
};

}  // namespace engine
