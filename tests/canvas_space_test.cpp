/*
 * Checks how a canvas laid out for 1920 x 1080 is fitted to screens of other sizes and shapes. The
 * first test pins the scale and the canvas size; the others build anchored widgets, turn their
 * rectangles into screen pixels, and compare edges, centres and button hits. The screen size is
 * shared static state, so each test sets it before measuring and resets it at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/platform.h"
#include "engine/base/screen.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_space.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"

namespace {

using engine::CanvasSpace;
using engine::GameObject;
using engine::RectTransform;
using engine::Screen;
using engine::UiRect;

// A screen size in pixels, then the expected pixels per canvas unit and the expected canvas size
// in those units.
struct ScreenCase {
    float Width, Height;
    float Scale, CanvasWidth, CanvasHeight;
};

std::string Name(float w, float h) {
    return std::to_string(static_cast<int>(w)) + " x " + std::to_string(static_cast<int>(h));
}

TEST(CanvasSpace, OneScaleFitsTheReferenceCanvasAndTheCanvasTakesTheScreensAspect) {
    for (const ScreenCase& c :
         {ScreenCase{1920, 1080, 1, 1920, 1080}, ScreenCase{1280, 720, 2.0f / 3, 1920, 1080},
          ScreenCase{1024, 768, 1024.0f / 1920, 1920, 1440}, ScreenCase{2560, 1080, 1, 2560, 1080},
          ScreenCase{3840, 2160, 2, 1920, 1080}}) {
        Screen::SetSize(c.Width, c.Height);
        EXPECT_FLOAT_EQ(CanvasSpace::Scale(), c.Scale) << Name(c.Width, c.Height);
        EXPECT_FLOAT_EQ(CanvasSpace::Width(), c.CanvasWidth) << Name(c.Width, c.Height);
        EXPECT_FLOAT_EQ(CanvasSpace::Height(), c.CanvasHeight) << Name(c.Width, c.Height);
    }
    Screen::Reset();
}

// A canvas with a full-screen page and widgets anchored as scenes anchor them.
class AnchorTest : public ::testing::Test {
protected:
    AnchorTest() {
        world.ActivateScene(std::make_unique<engine::Scene>("AnchorTest", 0));
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        // Anchors from 0 to 1 on both axes stretch the page with the canvas, so its children are
        // placed against the real canvas edges.
        page = Widget("Page", canvas, {0, 0, 1920, 1080}, 0, 1, 0, 1);
    }

    // The rectangle is given as laid out on the reference canvas, from the parent's top left
    // corner with y downwards. Anchors are fractions of the parent, where 0 is left or top and 1
    // is right or bottom; equal minimum and maximum keep the widget's size fixed.
    GameObject* Widget(const char* name, GameObject* parent, UiRect r, float minX, float maxX, float minY,
                       float maxY) {
        GameObject* o = world.CreateObject(name, parent);
        auto* rect = o->AddComponent<RectTransform>();
        rect->X = r.X, rect->Y = r.Y, rect->Width = r.Width, rect->Height = r.Height;
        rect->AnchorMinX = minX, rect->AnchorMaxX = maxX, rect->AnchorMinY = minY, rect->AnchorMaxY = maxY;
        return o;
    }
    static UiRect OnScreen(const GameObject& o) { return CanvasSpace::ToScreen(engine::WidgetRect(o)); }

    engine::World world;
    engine::Platform platform{world};
    GameObject* canvas = nullptr;
    GameObject* page = nullptr;
};

TEST_F(AnchorTest, CornerWidgetsKeepTheirCornersAndSquaresStaySquareAtEveryAspect) {
    GameObject* topLeft = Widget("TopLeft", page, {40, 40, 140, 140}, 0, 0, 0, 0);
    // Its right edge is at 1660 + 220 = 1880 and its bottom at 840 + 200 = 1040, both 40 units
    // short of the reference canvas. That is the margin expected below: at 1024 x 768 it is 40 *
    // 0.533 = 21.3 pixels.
    GameObject* bottomRight = Widget("BottomRight", page, {1660, 840, 220, 200}, 1, 1, 1, 1);
    GameObject* centre = Widget("Centre", page, {860, 440, 200, 200}, 0.5f, 0.5f, 0.5f, 0.5f);
    // A child's offset is from its parent's corner, wherever the parent went.
    GameObject* inCorner = Widget("InCorner", bottomRight, {20, 20, 60, 60}, 0, 0, 0, 0);
    for (const auto& [w, h] :
         {std::pair{1280.0f, 720.0f}, {1024.0f, 768.0f}, {2560.0f, 1080.0f}, {1920.0f, 1080.0f}}) {
        Screen::SetSize(w, h);
        // Read after the size is set, since the scale follows the current screen.
        const float s = CanvasSpace::Scale();
        const std::string size = Name(w, h);
        EXPECT_FLOAT_EQ(OnScreen(*topLeft).X, 40 * s) << size;
        EXPECT_FLOAT_EQ(OnScreen(*topLeft).Y, 40 * s) << size;
        EXPECT_FLOAT_EQ(OnScreen(*topLeft).Width, OnScreen(*topLeft).Height)
            << size << ": a square stays square";
        const UiRect br = OnScreen(*bottomRight);
        EXPECT_NEAR(br.X + br.Width, w - 40 * s, 0.01f) << size;
        EXPECT_NEAR(br.Y + br.Height, h - 40 * s, 0.01f) << size;
        EXPECT_FLOAT_EQ(br.Width, 220 * s) << size;
        const UiRect c = OnScreen(*centre);
        EXPECT_NEAR(c.CenterX(), w / 2, 0.01f) << size;
        EXPECT_NEAR(c.CenterY(), h / 2, 0.01f) << size;
        EXPECT_NEAR(OnScreen(*inCorner).X, br.X + 20 * s, 0.01f) << size;
        EXPECT_NEAR(OnScreen(*page).Width, w, 0.01f) << size << ": a stretched page covers the screen";
        EXPECT_NEAR(OnScreen(*page).Height, h, 0.01f) << size;
    }
    Screen::Reset();
}

// The pointer reaches a button where it is drawn: at the bottom-right corner of a 4:3 screen, which
// the old stretched layout would have put elsewhere.
TEST_F(AnchorTest, APressLandsOnTheButtonWhereItIsDrawn) {
    GameObject* corner = Widget("Corner", page, {1660, 840, 220, 200}, 1, 1, 1, 1);
    corner->AddComponent<engine::Image>()->RaycastTarget = true;
    auto* button = corner->AddComponent<engine::Button>();
    Screen::SetSize(1024, 768);
    const UiRect r = OnScreen(*corner);
    engine::UiSystem& ui = platform.Ui();
    // ButtonAt takes canvas units, so the pixel position is converted first. At this size the
    // button's corner is at canvas (1660, 1200), which is pixel (885.3, 640).
    EXPECT_EQ(ui.ButtonAt(ui.ScreenToReferenceX(r.CenterX()), ui.ScreenToReferenceY(r.CenterY())), button);
    // Five pixels left of the button's edge there is only the page, which has no button.
    EXPECT_EQ(ui.ButtonAt(ui.ScreenToReferenceX(r.X - 5), ui.ScreenToReferenceY(r.CenterY())), nullptr);
    Screen::Reset();
}

}  // namespace
