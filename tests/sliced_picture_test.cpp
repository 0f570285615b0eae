#include "engine/ui/sliced_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace {

using engine::SlicedPicture;
using engine::Texture;

// A picture of 16 x 16 texels whose every texel is `paint(x, y)` in all four channels; its border
// pieces are the outer 4 texels on each side, its middle piece rows and columns 4 to 11.
Texture Picture(const std::function<int(int, int)>& paint) {
    Texture t;
    t.Width = t.Height = 16;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            for (int c = 0; c < 4; ++c)
                t.Rgba.push_back(static_cast<std::uint8_t>(paint(x, y)));
    return t;
}

bool InMiddle(int x, int y) {
    return x >= 4 && y >= 4 && x <= 11 && y <= 11;
}

TEST(SlicedPicture, AVerticalGradientMiddleIsDrawnFromItsEndRows) {
    const SlicedPicture face =
        SlicedPicture::Of(Picture([](int x, int y) { return InMiddle(x, y) ? 200 - 10 * y : 7; }));
    ASSERT_TRUE(face.PlainMiddle);
    EXPECT_FLOAT_EQ(face.PlainMiddle->Top.r, 160.0f / 255);
    EXPECT_FLOAT_EQ(face.PlainMiddle->Bottom.a, 90.0f / 255);
}

TEST(SlicedPicture, AMiddleThatIsNotOneGradientIsLeftToTheTexture) {
    struct Case {
        const char* Name;
        int (*Paint)(int, int);
    };
    const Case cases[] = {
        // An icon in the middle: one texel off its row's colour.
        {"a dot", [](int x, int y) { return x == 9 && y == 7 ? 255 : 100; }},
        // A horizontal gradient: the rows are not one colour.
        {"across", [](int x, int) { return 10 * x; }},
        // Rows of one colour each, but bent: a band in the middle breaks the straight blend.
        {"a band", [](int, int y) { return y == 8 ? 250 : 100; }},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(SlicedPicture::Of(Picture(c.Paint)).PlainMiddle) << c.Name;
}

TEST(SlicedPicture, RoundingWithinToleranceStillCounts) {
    const auto paint = [](int x, int y) { return 100 + 3 * y + (x % 2 == 0 ? SlicedPicture::Tolerance : 0); };
    EXPECT_TRUE(SlicedPicture::Of(Picture(paint)).PlainMiddle);
}

TEST(SlicedPicture, AFramesEdgesEndWhereTheirInkDoes) {
    // A ring one texel in from the side and one texel wide: its edges' ink reaches the second texel
    // of four, and a texel more is kept for filtering.
    const auto ring = [](int x, int y) { return x == 1 || y == 1 || x == 14 || y == 14 ? 255 : 0; };
    EXPECT_FLOAT_EQ(SlicedPicture::Of(Picture(ring)).EdgeInk, 0.75f);
    // Ink on one side alone, deeper: that side decides for all four.
    const auto deepRight = [](int x, int y) {
        return (x == 1 || y == 1 || x == 14 || y == 14 || x == 13) ? 255 : 0;
    };
    EXPECT_FLOAT_EQ(SlicedPicture::Of(Picture(deepRight)).EdgeInk, 1.0f);
    // Ink only in a corner leaves the edges empty but for the texel kept.
    const auto corner = [](int x, int y) { return x < 2 && y < 2 ? 255 : 0; };
    EXPECT_FLOAT_EQ(SlicedPicture::Of(Picture(corner)).EdgeInk, 0.25f);
    // A face, ink to the middle, keeps its whole border.
    EXPECT_FLOAT_EQ(SlicedPicture::Of(Picture([](int, int) { return 255; })).EdgeInk, 1.0f);
}

TEST(SlicedPicture, APictureShortOfItsTexelsIsDrawnWhole) {
    Texture t = Picture([](int, int) { return 1; });
    t.Rgba.resize(10);
    const SlicedPicture shape = SlicedPicture::Of(t);
    EXPECT_FALSE(shape.PlainMiddle);
    EXPECT_FLOAT_EQ(shape.EdgeInk, 1.0f);
}

}  // namespace
