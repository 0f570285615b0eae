#pragma once

// Small pictures made in code for the decoder and HTTP tests.

#include <cstdint>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace test_pictures {

inline void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

// `pixels` holds width * height * channels bytes, rows top to bottom.
inline std::string Png(int width, int height, int channels, const std::vector<std::uint8_t>& pixels) {
    std::string bytes;
    stbi_write_png_to_func(&Append, &bytes, width, height, channels, pixels.data(), width * channels);
    return bytes;
}

inline std::string Jpeg(int width, int height, int channels, const std::vector<std::uint8_t>& pixels) {
    std::string bytes;
    stbi_write_jpg_to_func(&Append, &bytes, width, height, channels, pixels.data(), 95);
    return bytes;
}

inline std::string Bmp(int width, int height, int channels, const std::vector<std::uint8_t>& pixels) {
    std::string bytes;
    stbi_write_bmp_to_func(&Append, &bytes, width, height, channels, pixels.data());
    return bytes;
}

inline std::string Tga(int width, int height, int channels, const std::vector<std::uint8_t>& pixels) {
    std::string bytes;
    stbi_write_tga_to_func(&Append, &bytes, width, height, channels, pixels.data());
    return bytes;
}

// A 2x2 RGBA picture: red, green / blue, half-transparent white.
inline const std::vector<std::uint8_t>& Quad() {
    static const std::vector<std::uint8_t> pixels = {255, 0, 0,   255, 0,   255, 0,   255,
                                                     0,   0, 255, 255, 255, 255, 255, 128};
    return pixels;
}

inline std::string QuadPng() {
    return Png(2, 2, 4, Quad());
}

// A PNG signature and header chunk that claim the given size, with no pixel data after them.
inline std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    auto be32 = [&bytes](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((v >> shift) & 0xff);
    };
    be32(13);
    bytes += "IHDR";
    be32(width);
    be32(height);
    bytes += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    be32(0);                                          // checksum, not checked by the header reader
    return bytes;
}

}  // namespace test_pictures
