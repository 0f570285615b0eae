/*
 * Decides whether the middle of a picture is a plain top-to-bottom blend and, if so, returns the
 * blend's two end colours; any texel too far off gives no result.
 */
#include "engine/ui/sliced_middle.h"

#include <cmath>
#include <cstdlib>

namespace engine {

std::optional<SlicedMiddle> SlicedMiddle::Of(const Texture& picture) {
    const int w = picture.Width, h = picture.Height;
    // The size is checked before any texel is read, and widened first so that the product does not
    // overflow an int.
    if (w <= 0 || h <= 0 || picture.Rgba.size() < static_cast<std::size_t>(w) * h * 4) return std::nullopt;
    // The texels whose centres lie inside the middle piece, a quarter to three quarters across.
    const int x0 = w / 4, x1 = (3 * w - 1) / 4, y0 = h / 4, y1 = (3 * h - 1) / 4;
    // Both ends are included: a width of 8 gives columns 2 to 5.
    if (x1 < x0 || y1 < y0) return std::nullopt;
    const auto at = [&](int x, int y, int c) {
        return static_cast<int>(picture.Rgba[(static_cast<std::size_t>(y) * w + x) * 4 + c]);
    };
    for (int y = y0; y <= y1; ++y) {
        const float t = y1 == y0 ? 0.0f : static_cast<float>(y - y0) / static_cast<float>(y1 - y0);
        for (int c = 0; c < 4; ++c) {
            // The left column is held to the blend and the rest of the row to the left column.
            // Over rows 2 to 5, going from 30 to 60, row 3 should be near 40.
            const float blend =
                static_cast<float>(at(x0, y0, c)) * (1 - t) + static_cast<float>(at(x0, y1, c)) * t;
            if (std::abs(static_cast<float>(at(x0, y, c)) - blend) > Tolerance) return std::nullopt;
            for (int x = x0 + 1; x <= x1; ++x)
                if (std::abs(at(x, y, c) - at(x0, y, c)) > Tolerance) return std::nullopt;
        }
    }
    const auto colour = [&](int y) {
        return Color{static_cast<float>(at(x0, y, 0)) / 255, static_cast<float>(at(x0, y, 1)) / 255,
                     static_cast<float>(at(x0, y, 2)) / 255, static_cast<float>(at(x0, y, 3)) / 255};
    };
    return SlicedMiddle{colour(y0), colour(y1)};
}

}  // namespace engine
