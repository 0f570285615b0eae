/*
 * Inspects a picture's texels for what a renderer may skip when drawing it sliced. Of works out
 * the middle piece's texel range and hands it to two scans: one proves the middle a vertical
 * gradient, the other measures how deep the edge pieces' ink goes. Both read through Texels and
 * keep no state.
 */
#include "engine/ui/sliced_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

struct Texels {
    const Texture& Picture;
    int At(int x, int y, int c) const {
        return static_cast<int>(Picture.Rgba[(static_cast<std::size_t>(y) * Picture.Width + x) * 4 + c]);
    }
};

std::optional<SlicedPicture::Gradient> FindPlainMiddle(const Texels& t, int x0, int x1, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) {
        // The guard keeps a middle of one row from dividing zero by zero.
        const float s = y1 == y0 ? 0.0f : static_cast<float>(y - y0) / static_cast<float>(y1 - y0);
        for (int c = 0; c < 4; ++c) {
            const float blend =
                static_cast<float>(t.At(x0, y0, c)) * (1 - s) + static_cast<float>(t.At(x0, y1, c)) * s;
            // With rows 4 to 11 running from 100 to 170, row 5 blends to 110, so its left texel
            // may be 108 to 112.
            if (std::abs(static_cast<float>(t.At(x0, y, c)) - blend) > SlicedPicture::Tolerance)
                return std::nullopt;
            for (int x = x0 + 1; x <= x1; ++x)
                if (std::abs(t.At(x, y, c) - t.At(x0, y, c)) > SlicedPicture::Tolerance) return std::nullopt;
        }
    }
    const auto colour = [&](int y) {
        return Color{static_cast<float>(t.At(x0, y, 0)) / 255, static_cast<float>(t.At(x0, y, 1)) / 255,
                     static_cast<float>(t.At(x0, y, 2)) / 255, static_cast<float>(t.At(x0, y, 3)) / 255};
    };
    return SlicedPicture::Gradient{colour(y0), colour(y1)};
}

// How many texels in from its side the ink of an edge piece reaches: along the top and bottom edges
// by rows, along the left and right by columns.
float FindEdgeInk(const Texels& t, int x0, int x1, int y0, int y1) {
    const int w = t.Picture.Width, h = t.Picture.Height;
    int deepest = -1;
    const auto inked = [&](int x, int y) { return t.At(x, y, 3) > 0; };
    for (int d = 0; d < y0; ++d)
        for (int x = x0; x <= x1; ++x)
            if (inked(x, d) || inked(x, h - 1 - d)) deepest = std::max(deepest, d);
    // Of 8 border rows, ink down to row 2 gives (2 + 2) / 8 = 0.5; no ink at all still leaves one
    // texel, 1/8.
    float share = static_cast<float>(deepest + 2) / static_cast<float>(y0);
    deepest = -1;
    for (int d = 0; d < x0; ++d)
        for (int y = y0; y <= y1; ++y)
            if (inked(d, y) || inked(w - 1 - d, y)) deepest = std::max(deepest, d);
    share = std::max(share, static_cast<float>(deepest + 2) / static_cast<float>(x0));
    return std::min(share, 1.0f);
}

}  // namespace

SlicedPicture SlicedPicture::Of(const Texture& picture) {
    const int w = picture.Width, h = picture.Height;
    // Four texels a side make each border at least one texel, so FindEdgeInk never divides by
    // zero.
    if (w < 4 || h < 4 || picture.Rgba.size() < static_cast<std::size_t>(w) * h * 4) return {};
    // The texels whose centres lie inside the middle piece, a quarter to three quarters across.
    const int x0 = w / 4, x1 = (3 * w - 1) / 4, y0 = h / 4, y1 = (3 * h - 1) / 4;
    const Texels t{picture};
    return {FindPlainMiddle(t, x0, x1, y0, y1), FindEdgeInk(t, x0, x1, y0, y1)};
}

}  // namespace engine
