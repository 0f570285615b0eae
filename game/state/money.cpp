/*
 * Adds in 64 bits, then clamps the sum to the range of int.
 */
#include "game/state/money.h"

#include <cstdint>
#include <limits>

namespace game {

int AddMoney(int balance, int amount) noexcept {
    // Widening before the addition keeps it from overflowing: 2147483647 + 1 becomes 2147483648
    // here and is capped at 2147483647 below.
    const std::int64_t sum = static_cast<std::int64_t>(balance) + amount;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace game
