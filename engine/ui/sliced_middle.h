#pragma once

#include <optional>

#include "engine/base/math.h"
#include "engine/render/texture.h"

namespace engine {

// The middle piece of a picture sliced by its border (the quarter of its width and height in from
// each side) when that piece is a plain vertical gradient, every row one colour: it can then be
// drawn as a rectangle with its colours at its corners, which a software renderer fills at a
// fraction of a textured pixel's cost.
struct SlicedMiddle {
    // The colours at the middle piece's top and bottom rows, each 0 to 1.
    Color Top, Bottom;

    // Within this many steps of 255 a texel counts as its row's colour, or as the straight blend of
    // the top and bottom rows: the rounding of a picture's eight bits.
    static constexpr int Tolerance = 2;

    // The gradient of the picture's middle piece; none when a texel strays from it.
    [[nodiscard]] static std::optional<SlicedMiddle> Of(const Texture& picture);
};

}  // namespace engine
