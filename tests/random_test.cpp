/*
 * Checks integer draws from a half-open range and that reseeding repeats them.
 */
#include "engine/base/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using engine::Random;

TEST(Random, RangeStaysWithinItsBoundsAndReachesBothEnds) {
    Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = Random::Range(2, 6);
        ASSERT_GE(value, 2);
        ASSERT_LT(value, 6);
        seen.insert(value);
    }
    // The upper bound 6 is excluded. With 2000 draws over four values, missing one of them is
    // practically impossible.
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
}

TEST(Random, EmptyOrSingleRangesGiveTheirStart) {
    EXPECT_EQ(Random::Range(0, 1), 0);
    // An empty range (3, 3) and a reversed one (5, 2) both return their first argument.
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(Random, ASeedRepeatsTheDraws) {
    const auto draws = [] {
        std::vector<int> values;
        values.reserve(20);
        for (int i = 0; i < 20; ++i)
            values.push_back(Random::Range(0, 1000));
        return values;
    };
    Random::Seed(42);
    const std::vector<int> first = draws();
    // Draws advance one shared generator, so it must be reseeded to start the sequence again.
    Random::Seed(42);
    EXPECT_EQ(draws(), first);
}

}  // namespace
