#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The app's one random generator, shared by everything that draws, seeded from the system's entropy
// source when first used. Main loop only.
class Random {
public:
    [[nodiscard]] static std::mt19937& Generator();
    // A uniform integer from minInclusive up to but not including maxExclusive; minInclusive when the
    // range is empty.
    [[nodiscard]] static int Range(int minInclusive, int maxExclusive);
    // Makes the draws repeatable (tests).
    static void Seed(std::uint32_t seed);
};

}  // namespace engine
