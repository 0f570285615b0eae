#include "game/autopilot/route.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using game::GroundPoint;
using game::Route;

// Up the z axis for 40 m, across 10 m, and back down: a U-turn whose legs lie 10 m apart.
Route UTurn() {
    return Route::FromPoints(
        {{{0, 0}, 0, 8, false}, {{0, 40}, 0, 3, false}, {{10, 40}, 0, 3, false}, {{10, 0}, 0, 8, false}});
}

TEST(Route, MeasuresTheDistanceAlongEveryPoint) {
    const Route route = UTurn();
    ASSERT_FALSE(route.Empty());
    EXPECT_FLOAT_EQ(route.Points()[1].Along, 40);
    EXPECT_FLOAT_EQ(route.Points()[3].Along, 90);
    EXPECT_FLOAT_EQ(route.Length(), 90);
}

TEST(Route, ProjectsOntoTheLegBeingDrivenNotTheNearestLeg) {
    const Route route = UTurn();
    // 4 m right of the first leg is 6 m from the way back; searched from the start, the first leg wins.
    EXPECT_NEAR(route.Project({4, 20}, 15), 20, 1e-4);
    // Searched from the way back, the same point lies on it.
    EXPECT_NEAR(route.Project({6, 20}, 68), 70, 1e-4);
    // Far along the first leg with a short window: the way back is out of reach.
    EXPECT_NEAR(route.Project({8, 10}, 5, 20), 10, 1e-4);
}

TEST(Route, CarriesStraightOnPastBothEnds) {
    const Route route = UTurn();
    const GroundPoint beyond = route.At(100);
    EXPECT_NEAR(beyond.X, 10, 1e-4);
    EXPECT_NEAR(beyond.Z, -10, 1e-4);
    const GroundPoint before = route.At(-5);
    EXPECT_NEAR(before.Z, -5, 1e-4);
    // A rig behind the first point is measured before it.
    EXPECT_NEAR(route.Project({0, -3}, 0), -3, 1e-4);
}

TEST(Route, BrakesAheadForASlowerPoint) {
    const Route route = UTurn();
    struct Case {
        float Along;
        float Pace;
    };
    // The bend 40 m along asks for 3 m/s; at 0.8 m/s^2 braking the pace falls as it nears.
    const std::vector<Case> cases = {
        {0, 8},   // 40 m short: sqrt(9 + 64) is above the cruise
        {30, 5},  // 10 m short: sqrt(9 + 16)
        {40, 3},  // at the bend
        {60, 3},  // along the bend's own pace
    };
    for (const Case& c : cases)
        EXPECT_NEAR(route.PaceAt(c.Along, 0.8f, 60), c.Pace, 1e-4) << c.Along;
    // Beyond the look-ahead a slow point is not yet braked for.
    EXPECT_FLOAT_EQ(route.PaceAt(0, 0.8f, 30), 8);
}

TEST(Route, FewerThanTwoPointsIsEmpty) {
    EXPECT_TRUE(Route::FromPoints({}).Empty());
    const Route one = Route::FromPoints({{{3, 4}, 0, 5, false}});
    EXPECT_TRUE(one.Empty());
    EXPECT_FLOAT_EQ(one.At(10).X, 3);
    EXPECT_FLOAT_EQ(one.PaceAt(0, 1, 10), 5);
}

}  // namespace
