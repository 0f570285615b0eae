#include "engine/ui/sliced_middle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace {

using engine::SlicedMiddle;
using engine::Texture;

// A picture of 16 x 16 texels whose every texel is `paint(x, y)`, grey levels in all four channels.
Texture Picture(const std::function<int(int, int)>& paint) {
    Texture t;
    t.Width = t.Height = 16;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            for (int c = 0; c < 4; ++c)
                t.Rgba.push_back(static_cast<std::uint8_t>(paint(x, y)));
    return t;
}

TEST(SlicedMiddle, AVerticalGradientIsDrawnFromItsEndRows) {
    // The middle piece's texels are rows 4 to 11; the border around it may hold anything.
    const Texture face =
        Picture([](int x, int y) { return x < 4 || y < 4 || x > 11 || y > 11 ? 7 : 200 - 10 * y; });
    const std::optional<SlicedMiddle> middle = SlicedMiddle::Of(face);
    ASSERT_TRUE(middle);
    EXPECT_FLOAT_EQ(middle->Top.r, 160.0f / 255);
    EXPECT_FLOAT_EQ(middle->Bottom.a, 90.0f / 255);
}

TEST(SlicedMiddle, AMiddleThatIsNotOneGradientIsLeftToTheTexture) {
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
        EXPECT_FALSE(SlicedMiddle::Of(Picture(c.Paint))) << c.Name;
}

TEST(SlicedMiddle, RoundingWithinToleranceStillCounts) {
    const Texture face =
        Picture([](int x, int y) { return 100 + 3 * y + (x % 2 == 0 ? SlicedMiddle::Tolerance : 0); });
    EXPECT_TRUE(SlicedMiddle::Of(face));
}

TEST(SlicedMiddle, APictureShortOfItsTexelsHasNoMiddle) {
    Texture t = Picture([](int, int) { return 1; });
    t.Rgba.resize(10);
    EXPECT_FALSE(SlicedMiddle::Of(t));
}

}  // namespace
