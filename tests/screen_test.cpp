/*
 * Checks the shared screen size: its default, the replacement for an unusable side, the UI's
 * scaling by it and the return to the default for a new Platform. The size is static state of
 * Screen, so the fixture resets it after each test; otherwise one test's size would carry over
 * into the next.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/app/platform.h"
#include "engine/base/screen.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace {

using engine::Screen;

class ScreenSize : public ::testing::Test {
protected:
    void TearDown() override { Screen::Reset(); }
};

TEST_F(ScreenSize, HeadlessItIsTheCanvasReferenceSize) {
    EXPECT_EQ(Screen::Width(), 1920);
    EXPECT_EQ(Screen::Height(), 1080);
}

TEST_F(ScreenSize, ASideThatIsNoPositiveNumberTakesTheDefault) {
    struct Case {
        float Width, Height;
        float ExpectWidth, ExpectHeight;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each side is judged alone: 800 x -1 keeps its width of 800, and only the height falls back
    // to 1080.
    for (const Case& c : {Case{800, 600, 800, 600}, Case{0, 600, 1920, 600}, Case{800, -1, 800, 1080},
                          Case{nan, 600, 1920, 600}, Case{800, inf, 800, 1080}}) {
        Screen::SetSize(c.Width, c.Height);
        EXPECT_EQ(Screen::Width(), c.ExpectWidth) << c.Width << " x " << c.Height;
        EXPECT_EQ(Screen::Height(), c.ExpectHeight) << c.Width << " x " << c.Height;
    }
}

// The UI measures pointer positions against the same screen as the cameras do, by one scale on
// both axes: on a screen far wider than 16:9 the height decides it.
TEST_F(ScreenSize, TheUiScalesScreenPixelsToReferencePixels) {
    engine::World world;
    engine::Platform platform(world);
    Screen::SetSize(960, 270);
    // The scale is 1080 / 270 = 4, so 480 becomes 1920 and 135 becomes 540. Going by the width
    // would give 1920 / 960 = 2.
    EXPECT_FLOAT_EQ(platform.Ui().ScreenToReferenceX(480), 1920);
    EXPECT_FLOAT_EQ(platform.Ui().ScreenToReferenceY(135), 540);
}

TEST_F(ScreenSize, ANewRunStartsAtTheDefault) {
    engine::World world;
    {
        // This Platform is gone at the end of the block, before the next one is made.
        engine::Platform run(world);
        Screen::SetSize(640, 480);
    }
    engine::Platform next(world);
    EXPECT_EQ(Screen::Width(), 1920);
    EXPECT_EQ(Screen::Height(), 1080);
}

}  // namespace
