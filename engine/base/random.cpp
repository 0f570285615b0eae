/*
 * Draws from one shared generator, so Seed fixes the sequence for later callers.
 */
#include "engine/base/random.h"

namespace engine {

std::mt19937& Random::Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends: Range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<int> draw(minInclusive, maxExclusive - 1);
    return draw(Generator());
}

void Random::Seed(std::uint32_t seed) {
    Generator().seed(seed);
}

}  // namespace engine
