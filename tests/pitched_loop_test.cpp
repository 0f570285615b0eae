/*
 * Checks a player that repeats a stereo clip at a variable rate. Render fills a buffer of left and
 * right samples starting at Position, moves on by the rate for each frame and wraps at the clip's
 * end, so a later call continues where the last one stopped.
 */
#include "engine/audio/pitched_loop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using engine::PitchedLoop;

// Four stereo frames: left counts up by 100, right is the left negated.
const std::vector<std::int16_t> kClip{0, 0, 100, -100, 200, -200, 300, -300};

// The buffer starts full of 1234, a value no test expects, so a sample that Render leaves
// unwritten shows up.
std::vector<std::int16_t> Render(PitchedLoop& loop, double rate, size_t frames) {
    std::vector<std::int16_t> out(frames * 2, 1234);
    loop.Render(rate, out);
    return out;
}

std::vector<std::int16_t> Lefts(const std::vector<std::int16_t>& frames) {
    std::vector<std::int16_t> lefts;
    for (size_t i = 0; i < frames.size(); i += 2)
        lefts.push_back(frames[i]);
    return lefts;
}

TEST(PitchedLoop, AtItsOwnRateItPlaysTheClipAndComesRound) {
    PitchedLoop loop{kClip, 0};
    const auto out = Render(loop, 1, 6);
    EXPECT_EQ(out, (std::vector<std::int16_t>{0, 0, 100, -100, 200, -200, 300, -300, 0, 0, 100, -100}));
    // Six frames on from 0 in a clip of four: 6 - 4 = 2.
    EXPECT_DOUBLE_EQ(loop.Position, 2);
}

TEST(PitchedLoop, TwiceTheRateSkipsEveryOtherFrameAndKeepsItsPlaceBetweenCalls) {
    PitchedLoop loop{kClip, 0};
    // The frames read are 0, 2 and 4, which wraps to 0. The next call therefore starts at 2 and
    // wraps to 0 again.
    EXPECT_EQ(Lefts(Render(loop, 2, 3)), (std::vector<std::int16_t>{0, 200, 0}));
    EXPECT_EQ(Lefts(Render(loop, 2, 2)), (std::vector<std::int16_t>{200, 0}));
}

TEST(PitchedLoop, BetweenFramesItInterpolatesAndTheLastLeadsIntoTheFirst) {
    PitchedLoop loop{kClip, 2.5};
    // 2.5 lies between 200 and 300; 3.5 between the last frame (300) and the first (0).
    const auto out = Render(loop, 1, 2);
    EXPECT_EQ(out, (std::vector<std::int16_t>{250, -250, 150, -150}));
}

TEST(PitchedLoop, RatesOutsideItsRangeAreHeldToTheRange) {
    PitchedLoop fast{kClip, 0};
    PitchedLoop limit{kClip, 0};
    // Comparing with a loop run at the limit itself keeps the test valid if the limit's value
    // changes.
    EXPECT_EQ(Render(fast, 1000, 5), Render(limit, PitchedLoop::kFastest, 5));
    PitchedLoop backwards{kClip, 0};
    PitchedLoop slowest{kClip, 0};
    // A negative rate does not play backwards; it gives the same output as the slowest rate.
    EXPECT_EQ(Render(backwards, -3, 5), Render(slowest, PitchedLoop::kSlowest, 5));
}

TEST(PitchedLoop, AnEmptyClipIsSilence) {
    PitchedLoop loop{{}, 0};
    EXPECT_EQ(Render(loop, 1, 3), std::vector<std::int16_t>(6, 0));
}

TEST(PitchedLoop, APositionPastTheEndOrBeforeTheStartIsTakenRoundTheLoop) {
    PitchedLoop past{kClip, 9};  // 9 frames into a loop of 4: frame 1
    EXPECT_EQ(Lefts(Render(past, 1, 1)), (std::vector<std::int16_t>{100}));
    PitchedLoop before{kClip, -1};  // the last frame
    EXPECT_EQ(Lefts(Render(before, 1, 1)), (std::vector<std::int16_t>{300}));
}

}  // namespace
