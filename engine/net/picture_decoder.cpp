#include "engine/net/picture_decoder.h"

#include <climits>
#include <cstring>
#include <utility>

// The decoder is private to this file (static functions), built with the two formats we accept and
// reading from memory only; no other part of the program can reach stb_image's other decoders.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS (1 << 16)
#include <stb_image.h>

namespace engine {
namespace {

enum class Format { Unknown, Png, Jpeg };

Format Sniff(std::string_view bytes) {
    static constexpr std::string_view png("\x89PNG\r\n\x1a\n", 8);
    static constexpr std::string_view jpeg("\xff\xd8\xff", 3);
    if (bytes.starts_with(png)) return Format::Png;
    if (bytes.starts_with(jpeg)) return Format::Jpeg;
    return Format::Unknown;
}

const stbi_uc* Data(std::string_view bytes) {
    return reinterpret_cast<const stbi_uc*>(bytes.data());
}

struct StbiFree {
    void operator()(stbi_uc* pixels) const noexcept { stbi_image_free(pixels); }
};

}  // namespace

PictureDecoder::Result PictureDecoder::Decode(std::string_view bytes, std::string name,
                                              const Limits& limits) {
    if (bytes.empty()) return {nullptr, "Picture is empty"};
    if (Sniff(bytes) == Format::Unknown) return {nullptr, "Picture is not a PNG or JPEG file"};
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return {nullptr, "Picture file is too large"};
    const int length = static_cast<int>(bytes.size());

    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(Data(bytes), length, &width, &height, &channels))
        return {nullptr, std::string("Picture header is unreadable: ") + stbi_failure_reason()};
    if (width <= 0 || height <= 0) return {nullptr, "Picture has no pixels"};
    if (width > limits.MaxSide || height > limits.MaxSide)
        return {nullptr, "Picture is too large: " + std::to_string(width) + "x" + std::to_string(height) +
                             ", at most " + std::to_string(limits.MaxSide) + " pixels a side"};

    std::unique_ptr<stbi_uc, StbiFree> pixels(
        stbi_load_from_memory(Data(bytes), length, &width, &height, &channels, 4));
    if (!pixels) return {nullptr, std::string("Picture does not decode: ") + stbi_failure_reason()};
    // The header was checked above, but the decoder reads its own copy of it: trust only what it returns.
    if (width <= 0 || height <= 0 || width > limits.MaxSide || height > limits.MaxSide)
        return {nullptr, "Picture does not decode: inconsistent size"};

    auto texture = std::make_shared<Texture>();
    texture->Name = std::move(name);
    texture->Width = width;
    texture->Height = height;
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    texture->Rgba.assign(pixels.get(), pixels.get() + size);
    return {std::move(texture), {}};
}

}  // namespace engine
