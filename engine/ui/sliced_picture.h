#pragma once

#include <optional>

#include "engine/base/math.h"
#include "engine/render/texture.h"

namespace engine {

// What a picture sliced by its border (the quarter of its width and height in from each side) holds
// that lets a software renderer fill fewer of its pixels from the texture: a middle piece that is a
// plain vertical gradient, drawn as a rectangle with its colours at its corners; and how deep into
// the border the ink of its edges reaches, past which a hollow picture (a frame) is empty.
struct SlicedPicture {
    // The colours at the middle piece's top and bottom rows, each 0 to 1.
    struct Gradient {
        Color Top, Bottom;
    };
    // None when a texel of the middle strays from one vertical gradient.
    std::optional<Gradient> PlainMiddle;
    // The share of the border, from the picture's side inwards, that holds every texel of the four
    // edge pieces (corners aside) that is not wholly transparent, with a texel to spare for
    // filtering; 1 when the ink reaches the middle.
    float EdgeInk = 1;

    // Within this many steps of 255 a texel counts as its row's colour, or as the straight blend of
    // the top and bottom rows: the rounding of a picture's eight bits.
    static constexpr int Tolerance = 2;

    [[nodiscard]] static SlicedPicture Of(const Texture& picture);
};

}  // namespace engine
