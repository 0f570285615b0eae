#pragma once

#include <optional>
#include <string_view>

#include "game/state/settings_keys.h"

namespace game {

// The two scenes of the game.
inline constexpr int kMenuScene = 0;
inline constexpr const char* kDrivingScene = "Playground";

// The two modes as the run's choice keeps them (WhichEnv), and the levels of each mode.
inline constexpr int kModeOffroad = 1;
inline constexpr int kModeParking = 2;
inline constexpr int kLevelsPerMode = 16;

// The key counting a mode's completed levels.
[[nodiscard]] constexpr std::string_view ProgressKey(bool offroad) noexcept {
    return offroad ? keys::LevelCompleteT : keys::ParkingLevelCompleted;
}

// The platform quality level of a stored "QualitySetting" (1 fast, 2 normal, 3 awesome); none for
// any other value, which leaves the platform's level as it is.
[[nodiscard]] constexpr std::optional<int> QualityLevel(int setting) noexcept {
    constexpr int kLevels[] = {0, 2, 4};
    if (setting < 1 || setting > 3) return std::nullopt;
    return kLevels[setting - 1];
}

}  // namespace game
