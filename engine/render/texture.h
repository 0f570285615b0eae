#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A decoded picture in memory (RGBA, 8 bits a channel, rows top to bottom), used as a sprite.
struct Texture {
    std::string Name;
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba;
};

using Sprite = std::shared_ptr<const Texture>;

}  // namespace engine
