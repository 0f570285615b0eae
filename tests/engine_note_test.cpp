/*
 * Checks the pitch and volume worked out for engine and tyre sounds, and the smoothing step that
 * moves a value towards its target. The functions are called with plain numbers, so no world or
 * audio is needed. Engine tests compare one note with another rather than fix exact pitches, while
 * the tyre tests run a table of volume ranges.
 */
#include "game/drive/engine_note.h"

#include <gtest/gtest.h>

#include "tests/case_names.h"

namespace {

using game::EngineNote;
using game::TyreNote;

constexpr float kTop = 24;
// Each gear covers an equal share of top speed, so 0.95 and 1.05 spans lie just either side of the
// first change.
constexpr float kGearSpan = kTop / game::kGears;

TEST(EngineNote, RevsClimbThroughAGearAndDropAtTheChange) {
    const float idle = EngineNote(0, kTop, 0).Pitch;
    const float endOfFirst = EngineNote(kGearSpan * 0.95f, kTop, 0).Pitch;
    const float startOfSecond = EngineNote(kGearSpan * 1.05f, kTop, 0).Pitch;
    const float endOfSecond = EngineNote(kGearSpan * 1.95f, kTop, 0).Pitch;
    EXPECT_GT(endOfFirst, idle * 1.5f);
    EXPECT_LT(startOfSecond, endOfFirst);
    // The drop at a change must stop short of idle.
    EXPECT_GT(startOfSecond, idle);
    EXPECT_GT(endOfSecond, startOfSecond);
}

TEST(EngineNote, ReversingSoundsAsDrivingForwardAndTopSpeedIsTheLimit) {
    EXPECT_FLOAT_EQ(EngineNote(-3, kTop, -1).Pitch, EngineNote(3, kTop, 1).Pitch);
    // Speed is capped for the pitch: 72 sounds like 24.
    EXPECT_FLOAT_EQ(EngineNote(kTop * 3, kTop, 1).Pitch, EngineNote(kTop, kTop, 1).Pitch);
    // A truck with no top speed set idles instead of dividing by it.
    EXPECT_FLOAT_EQ(EngineNote(10, 0, 0).Pitch, EngineNote(0, kTop, 0).Pitch);
}

TEST(EngineNote, AnOpenThrottleIsLouderAndALittleHigher) {
    // Speed is the same in both, so the throttle alone makes the difference.
    const auto closed = EngineNote(8, kTop, 0);
    const auto open = EngineNote(8, kTop, 1);
    EXPECT_GT(open.Volume, closed.Volume + 0.3f);
    EXPECT_GT(open.Pitch, closed.Pitch);
    EXPECT_LE(open.Volume, 1.0f);
    EXPECT_GT(EngineNote(0, kTop, 0).Volume, 0.0f);  // idling is heard
}

// One row of the tyre table. Both volume bounds are inclusive, so equal ones demand that exact
// volume; the sign of speed and side gives the direction.
struct TyreCase {
    const char* what;
    float speed;
    float side;
    float brake;
    bool handbrake;
    bool onGround;
    float lowest;
    float highest;
};

class TyreNoteCases : public testing::TestWithParam<TyreCase> {};

TEST_P(TyreNoteCases, SlidesAreHeardAndRollingIsNot) {
    const TyreCase& c = GetParam();
    const float volume = TyreNote(c.speed, c.side, c.brake, c.handbrake, c.onGround).Volume;
    EXPECT_GE(volume, c.lowest) << c.what;
    EXPECT_LE(volume, c.highest) << c.what;
}

// Sideways speed is silent at 0.9, about half volume at 3 and full at 12. The last row combines a
// slide with both brakes, yet stays silent because the truck is off the ground. Test names come
// from the descriptions, so these must stay distinct even after punctuation is turned into
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TyreNoteCases,
    testing::Values(TyreCase{"rolling straight", 15, 0.2f, 0, false, true, 0, 0},
                    TyreCase{"a slight drift", 15, 0.9f, 0, false, true, 0, 0},
                    TyreCase{"sliding sideways", 15, 3, 0, false, true, 0.4f, 0.6f},
                    TyreCase{"sliding the other way", 15, -3, 0, false, true, 0.4f, 0.6f},
                    TyreCase{"a hard drift", 15, 12, 0, false, true, 1, 1},
                    TyreCase{"handbrake at speed", 8, 0, 0, true, true, 0.7f, 1},
                    TyreCase{"handbrake at a standstill", 0.5f, 0, 0, true, true, 0, 0},
                    TyreCase{"gentle braking", 15, 0, 0.4f, false, true, 0, 0},
                    TyreCase{"full braking at speed", 15, 0, 1, false, true, 0.5f, 0.5f},
                    TyreCase{"full braking backwards", -6, 0, 1, false, true, 0.5f, 0.5f},
                    TyreCase{"the brakes holding it still", 0.1f, 0, 1, false, true, 0, 0},
                    TyreCase{"in the air", 15, 12, 1, true, false, 0, 0}),
    [](const auto& info) { return testing_support::CaseName(info.param.what); });

TEST(Approach, ClosesMostOfTheGapInAFifthOfASecondAndNeverOvershoots) {
    EXPECT_FLOAT_EQ(game::Approach(1, 2, 0), 1);
    // Going from 0 to 1, the result is itself the share of the gap closed.
    const float fifth = game::Approach(0, 1, 0.2f);
    EXPECT_GT(fifth, 0.8f);
    EXPECT_LT(fifth, 1.0f);
    EXPECT_LE(game::Approach(0, 1, 100), 1.0f);
    EXPECT_FLOAT_EQ(game::Approach(0, 1, -1), 0);  // no step backwards in time
}

}  // namespace
