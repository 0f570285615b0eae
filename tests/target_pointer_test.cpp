#include "game/world/target_pointer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using game::PlacePointer;
using game::PointerPlace;
using Heading = PointerPlace::Heading;

// A 60 degree view on a 16:9 screen, and a band of 1000 x 400 reference pixels with its top-left
// corner at (460, 300) for a badge of 200 x 80: its top-left corner can go from (460, 300) to
// (1260, 620).
const float kTanY = std::tan(std::numbers::pi_v<float> / 6);
const float kTanX = kTanY * 16 / 9;
const engine::UiRect kArea{460, 300, 1000, 400};
constexpr float kWidth = 200, kHeight = 80;

struct Case {
    const char* What;
    engine::Vec3 View;
    Heading Points;
    bool OnScreen;
    float X, Y;
};

class PlacePointerTest : public ::testing::TestWithParam<Case> {};

TEST_P(PlacePointerTest, KeepsToTheBandAndPointsTheWay) {
    const Case& c = GetParam();
    const PointerPlace place = PlacePointer(c.View, kTanX, kTanY, kArea, kWidth, kHeight);
    EXPECT_EQ(place.Points, c.Points) << c.What;
    EXPECT_EQ(place.OnScreen, c.OnScreen) << c.What;
    EXPECT_NEAR(place.X, c.X, 0.5) << c.What;
    EXPECT_NEAR(place.Y, c.Y, 0.5) << c.What;
}

// In view a point at the screen's middle has the badge just above it; off to a side, behind, above
// or below the view the badge meets the band's edge on the line from its middle towards the point.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlacePointerTest,
    ::testing::Values(
        Case{"ahead in the middle", {0, 0, 20}, Heading::Down, true, 860, 460},
        Case{"ahead above the band", {0, 10, 20}, Heading::Up, true, 860, 300},
        Case{"ahead below the band", {0, -10, 20}, Heading::Down, true, 860, 620},
        Case{"ahead, left of the band", {-16, 0, 20}, Heading::Left, true, 460, 460},
        Case{"off to the right", {40, 0, 10}, Heading::Right, false, 1260, 460},
        Case{"off to the left", {-40, 0, 10}, Heading::Left, false, 460, 460},
        Case{"straight behind, below the eye", {0, -5, -50}, Heading::Down, false, 860, 620},
        Case{"straight behind at the eye's height", {0, 0, -50}, Heading::Down, false, 860, 620},
        Case{"behind and to the left", {-50, -1, -20}, Heading::Left, false, 460, 468},
        Case{"beside the eye, above", {0, 30, 0}, Heading::Up, false, 860, 300},
        Case{"beside the eye, below and right", {30, -30, 0}, Heading::Down, false, 1020, 620}));

// A band smaller than the badge holds it at the band's corner rather than outside it.
TEST(PlacePointer, ABandTooSmallForTheBadgeHoldsItAtItsCorner) {
    const PointerPlace place = PlacePointer({50, 0, 1}, kTanX, kTanY, {100, 100, 50, 50}, kWidth, kHeight);
    EXPECT_EQ(place.X, 100);
    EXPECT_EQ(place.Y, 100);
}

}  // namespace
