#pragma once

namespace game {

// The player's balance: one copy per run, which the menu shows and spends and the rewarded video
// and a completed level add to. The store keeps it between runs.
struct PlayerMoney {
    static inline int Total = 0;
};

// Adds to a money balance without wrapping: a balance near the 32-bit limit stops at the limit
// instead of turning into a debt, and a debt stops at the lower limit.
[[nodiscard]] int AddMoney(int balance, int amount) noexcept;

}  // namespace game
