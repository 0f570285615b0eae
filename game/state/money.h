#pragma once

namespace game {

// Adds to a money balance without wrapping: a balance near the 32-bit limit stops at the limit
// instead of turning into a debt, and a debt stops at the lower limit.
[[nodiscard]] int AddMoney(int balance, int amount) noexcept;

}  // namespace game
